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

DatabaseWaitPointer::DatabaseWaitPointer(QObject *parent) : QObject(parent), m_restore(this)
{
    m_restore.setSingleShot(true);
    m_restore.setInterval(restoreDelayMs);
    connect(&m_restore, &QTimer::timeout, this, [] { setScreenCursor(ScreenCursor::Default); });
}

void DatabaseWaitPointer::statementStarted()
{
    m_restore.stop();
    setScreenCursor(ScreenCursor::SqlWait);
}

void DatabaseWaitPointer::statementFinished()
{
    m_restore.start();
}

} // namespace platform
