#include "windowicon.h"

#include "beeicon.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class FirstFrameWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the frame being painted reaches the screen first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The small sizes stay as they are; only the large ones are drawn now.
                    QIcon icon = QApplication::windowIcon();
                    addBeeSizes(icon, beeLargeSizes);
                    QApplication::setWindowIcon(icon);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void installWindowIcon(QWidget *mainWindow)
{
    QApplication::setWindowIcon(beeIcon(beeTitleBarSizes));
    mainWindow->installEventFilter(new FirstFrameWatch(mainWindow));
}
