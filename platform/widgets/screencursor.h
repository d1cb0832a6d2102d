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

// The database-wait pointer, the one way the program shows it. The data layer shows it while
// a statement runs and sets the normal pointer again shortly after the last statement has
// ended, failed or not; a handler that runs statements at the user's request holds it for its
// whole length through a Scope.
class WaitPointer : public QObject
{
    Q_OBJECT

public:
    static constexpr int restoreDelayMs = 50;

    explicit WaitPointer(QObject *parent = nullptr);

    void statementStarted();
    void statementFinished();

    // The wait pointer from the scope's start, the normal pointer again as it ends. A handler
    // that stops at a failing step does not set it back: the restore after the failed
    // statement does.
    class Scope
    {
    public:
        explicit Scope(WaitPointer &pointer);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        WaitPointer &m_pointer;
        int m_unwinding = std::uncaught_exceptions();
    };

private:
    void show();
    void restore();

    QTimer m_restore;
};

} // namespace platform
