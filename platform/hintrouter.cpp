#include "hintrouter.h"

#include <QApplication>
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
    const QString hint = static_cast<QStatusTipEvent *>(event)->tip();
    if (hint != m_current) {
        m_current = hint;
        m_sink(hint);
    }
    // Taken here, so no window shows it a second time in a status bar of its own.
    return true;
}

} // namespace platform
