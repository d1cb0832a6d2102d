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
                    QApplication::setWindowIcon(beeIcon(beeIconSizes));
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
