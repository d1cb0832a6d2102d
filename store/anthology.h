#pragma once

#include "connection.h"
#include "poemlist.h"
#include "workingcopyvfs.h"

#include "platform/files/workingcopy.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace store {

// The step of opening the anthology that failed; the store itself shows nothing.
enum class OpenFailure {
    None,
    NoEmbeddedDatabase,    // the program's embedded database cannot be found
    WorkingCopyNotWritten, // the file cannot be created or written, or is another's
    WorkingCopyMissing,    // no file at the working copy's name after writing
    NoConnection,          // the engine cannot open the very file that was written
    BrowseFailed,          // the statement that lists every poem cannot be run
};

// The anthology as the program runs it: the working copy written out from the embedded
// database, the connection on it, and the poem list over that connection.
class Anthology
{
public:
    using DatabaseSource = std::function<std::optional<QByteArrayView>()>;
    using Step = std::function<void()>;

    // By default the database is the program's embedded item "Resource_1". afterWrite, where
    // given, runs right after the working copy has been written (tests disturb the file there).
    explicit Anthology(DatabaseSource source = {}, Step afterWrite = {});
    ~Anthology();
    Anthology(const Anthology &) = delete;
    Anthology &operator=(const Anthology &) = delete;

    static QString fileName() { return QStringLiteral("Tarnivel.db"); }

    // Captures the start directory, writes the working copy there, connects to that very
    // file and opens the list on every poem. Yields the step that failed; no later step runs.
    OpenFailure open();

    // Closes the list, then the connection, then deletes the working copy if the name in
    // the start directory still names it. The directory is the one captured by open(), held
    // as the system gave it, not looked up again by its name.
    void close();

    // The start directory's text, as captured by open().
    QString startDirectory() const { return m_copy.directoryText(); }

    PoemList &poems() { return m_poems; }
    // Only for tests and benchmarks, which check the connection's settings and whether it is
    // open; the program reaches the data through poems() alone.
    const Connection &connection() const { return m_connection; }

private:
    DatabaseSource m_source;
    Step m_afterWrite;
    platform::WorkingCopy m_copy;
    // The engine reaches the copy through this alone; it outlives the connection.
    WorkingCopyVfs m_vfs{m_copy};
    Connection m_connection;
    PoemList m_poems;
};

} // namespace store
