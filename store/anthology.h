#pragma once

#include "connection.h"
#include "poemlist.h"

#include "platform/startdirectory.h"
#include "platform/workingcopyfile.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace store {

// What start-up tells the user when one of its steps fails, and how it asks the program to
// end; the store itself shows nothing.
struct StartupFailure
{
    std::function<void(const QString &message)> showMessage;
    std::function<void()> requestEnd;
};

// The anthology as the program runs it: the working copy written out from the embedded
// database, the connection on it, and the poem list over that connection.
class Anthology
{
public:
    using DatabaseSource = std::function<std::optional<QByteArrayView>()>;

    // By default the database is the program's embedded item "Resource_1".
    explicit Anthology(DatabaseSource source = {});
    ~Anthology();
    Anthology(const Anthology &) = delete;
    Anthology &operator=(const Anthology &) = delete;

    static QString fileName() { return QStringLiteral("Tarnivel.db"); }

    // Captures the start directory (its text goes to startDir), writes the working copy
    // there, connects to that very file and opens the list on every poem. On a failed step
    // shows that step's one message, requests the end of the program and returns false; no
    // later step runs.
    bool open(QString &startDir, const StartupFailure &failure);

    // Closes the list, then the connection, then deletes the working copy if the name in
    // the start directory still names it. The directory is the one captured by open(), held
    // as the system gave it; startDir is only its text and is not looked up again.
    void close(const QString &startDir);

    PoemList &poems() { return m_poems; }
    Connection &connection() { return m_connection; }

    // Runs right after the working copy has been written; lets tests disturb the file.
    std::function<void()> afterWrite;

private:
    bool connect();

    DatabaseSource m_source;
    platform::StartDirectory m_dir;
    platform::WorkingCopyFile m_file;
    Connection m_connection;
    PoemList m_poems;
};

} // namespace store
