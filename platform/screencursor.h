#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// The one mouse pointer of the whole program, over all its windows. Unlike Qt's stack of
// override cursors it holds a single value: the last one set wins.
enum class ScreenCursor { Default, SqlWait };

void setScreenCursor(ScreenCursor cursor);
ScreenCursor screenCursor();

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
