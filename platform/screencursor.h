#pragma once

#include <QObject>
#include <QTimer>

#include <exception>

namespace platform {

// The one mouse pointer of the whole program, over all its windows. Unlike Qt's stack of
// override cursors it holds a single value: the last one set wins.
enum class ScreenCursor { Default, SqlWait };

void setScreenCursor(ScreenCursor cursor);
ScreenCursor screenCursor();

// The database-wait pointer for the length of a handler that runs statements at the user's
// request: set as the scope opens, the normal pointer set again as it closes. A handler that
// stops at a failing step does not set it back; the data layer does, shortly after the failed
// statement.
class SqlWaitScope
{
public:
    SqlWaitScope() { setScreenCursor(ScreenCursor::SqlWait); }
    ~SqlWaitScope()
    {
        if (std::uncaught_exceptions() == m_unwinding)
            setScreenCursor(ScreenCursor::Default);
    }
    SqlWaitScope(const SqlWaitScope &) = delete;
    SqlWaitScope &operator=(const SqlWaitScope &) = delete;

private:
    int m_unwinding = std::uncaught_exceptions();
};

// Shows the database-wait pointer while a statement runs and sets the normal pointer again
// shortly after the last statement has ended, failed or not.
class DatabaseWaitPointer : public QObject
{
    Q_OBJECT

public:
    static constexpr int restoreDelayMs = 50;

    explicit DatabaseWaitPointer(QObject *parent = nullptr);

    void statementStarted();
    void statementFinished();

private:
    QTimer m_restore;
};

} // namespace platform
