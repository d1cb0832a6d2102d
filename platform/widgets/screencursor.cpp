#include "screencursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
ScreenCursor current = ScreenCursor::Default;
}

void setScreenCursor(ScreenCursor cursor)
{
    if (cursor == current)
        return;
    current = cursor;
    if (cursor == ScreenCursor::Default) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

ScreenCursor screenCursor()
{
    return current;
}

WaitPointer::WaitPointer(QObject *parent) : QObject(parent), m_restore(this)
{
    m_restore.setObjectName(QStringLiteral("waitPointerRestore"));
    m_restore.setSingleShot(true);
    m_restore.setInterval(restoreDelayMs);
    connect(&m_restore, &QTimer::timeout, this, &WaitPointer::restore);
}

void WaitPointer::statementStarted()
{
    show();
}

void WaitPointer::statementFinished()
{
    m_restore.start();
}

void WaitPointer::show()
{
    m_restore.stop();
    setScreenCursor(ScreenCursor::SqlWait);
}

void WaitPointer::restore()
{
    m_restore.stop();
    setScreenCursor(ScreenCursor::Default);
}

WaitPointer::Scope::Scope(WaitPointer &pointer) : m_pointer(pointer)
{
    m_pointer.show();
}

WaitPointer::Scope::~Scope()
{
    if (std::uncaught_exceptions() == m_unwinding)
        m_pointer.restore();
}

} // namespace platform
