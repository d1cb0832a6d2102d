#include "hintrouter.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>

namespace platform {

HintRouter::HintRouter(Sink sink, QObject *parent) : QObject(parent), m_sink(std::move(sink))
{
    qApp->installEventFilter(this);
}

HintRouter::~HintRouter()
{
    qApp->removeEventFilter(this);
}

bool HintRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::StatusTip)
        return QObject::eventFilter(watched, event);
    // While a menu is open only the menu speaks; the controls the pointer left behind do not.
    const QWidget *popup = QApplication::activePopupWidget();
    const bool menuOpen = popup && qobject_cast<const QMenu *>(popup);
    const bool fromBar = qobject_cast<QMenuBar *>(watched);
    const bool fromMenu = fromBar || qobject_cast<QMenu *>(watched);
    if (menuOpen && !fromMenu)
        return true;
    // The pointer passing over the menu bar opens nothing: a bar item's hint is shown once its
    // drop-down is open (the drop-down reports it then), not on a mere hover.
    if (fromBar && !menuOpen)
        return true;
    const QString hint = static_cast<QStatusTipEvent *>(event)->tip();
    if (m_paused == 0 && hint != m_current) {
        m_current = hint;
        m_sink(hint);
    }
    // Taken here, so no window shows it a second time in a status bar of its own.
    return true;
}

} // namespace platform
