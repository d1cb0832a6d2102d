#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The program's own file in the directory it was started in, from writing it to removing it.
// The directory is held by a handle and the file is reached by its short name through it, so
// neither the length of the directory's path, nor a name that is not valid text, nor a later
// change of the current directory can lead elsewhere. The file is opened once: the program
// writes it, and the database engine reads, writes and locks it, through that one handle.
// While the copy is held, a lock of the program's own on it keeps a second copy of the
// program from replacing it.
class WorkingCopy
{
public:
    // name in the process's current directory, as it is now. Nothing is written yet.
    static WorkingCopy inCurrentDirectory(const QByteArray &name);

    WorkingCopy() = default;
    WorkingCopy(WorkingCopy &&other) noexcept;
    WorkingCopy &operator=(WorkingCopy &&other) noexcept;
    WorkingCopy(const WorkingCopy &) = delete;
    WorkingCopy &operator=(const WorkingCopy &) = delete;
    ~WorkingCopy();

    // The start directory's absolute path, decoded for showing; it ends in a separator only
    // at the root. Empty when the system could not report it (the copy still works).
    QString directoryText() const;
    const QByteArray &name() const { return m_name; }

    // Creates the file, or replaces one found at the name, with bytes and holds it. A file
    // found there is replaced only when it belongs to the user the program runs as and holds
    // these very bytes or a beginning of them (a copy left by an earlier run); anything else
    // is refused, as are a symbolic link, a directory or any other non-regular file, a file
    // with a second name, and a file that another process has open or locked (where the
    // system can tell; where it cannot, the bytes alone decide). A refused start leaves the
    // directory as it was: a file created in the attempt goes again, and so does a copy that
    // could not be written whole (a full disk, a file-size limit).
    bool write(QByteArrayView bytes);

    // True when a regular file is at the name now (a link is followed; a directory is not).
    bool exists() const;

    // True while the copy is held and its name still leads to the very file written.
    bool isAtName() const;

    // The database engine's access to the held file, at byte offsets.
    enum class Outcome { Done, Refused, Failed }; // Refused: a full disk, a lock held elsewhere
    // Reads up to size bytes; fewer only at the end of the file; -1 on failure.
    qint64 readAt(char *buffer, qint64 size, qint64 offset) const;
    Outcome writeAt(const char *data, qint64 size, qint64 offset);
    qint64 size() const; // -1 on failure
    bool truncate(qint64 size);
    bool sync();

    // Locks of a byte range that belong to the held file, not to the process: closing any
    // other handle of the file, anywhere in the process, leaves them be. They conflict with
    // other processes' record locks on the file, the engine's among them. A range may lie
    // past the end of the file; length 0 reaches to the end and beyond.
    // The program's own lock takes the file's first gigabyte, where a database engine locks
    // nothing; a range that reaches into it is refused here.
    enum class Lock { None, Shared, Exclusive };
    Outcome lockRange(Lock lock, qint64 start, qint64 length);
    // Whether another process holds a lock anywhere in the range; nothing when that cannot
    // be told.
    std::optional<bool> lockedElsewhere(qint64 start, qint64 length) const;

    // Deletes the name, but only while it still names the file written: a file put there by
    // someone else in the meantime stays (the name is first moved to a private one, and what
    // was moved is deleted only if it is the copy; anything else is moved back). Then lets
    // the file go. Whether the deletion succeeded is of no interest.
    void remove();

private:
    static constexpr qint64 ownLockLength = 0x40000000;

    enum class Found { Nothing, Existing, Created };
    Found openAtName();
    bool isOwnPlainFile(Found found) const;
    Outcome setLock(Lock lock, qint64 start, qint64 length);
    bool heldElsewhere() const;
    bool holdsBeginningOf(QByteArrayView bytes, qint64 *length) const;
    bool fill(QByteArrayView bytes, qint64 from);
    void removeName();
    void release();
    void closeDirectory();

    // The system's handles (descriptors here, handles elsewhere) as plain integers, so that
    // this header names no system type; -1 is none on both.
    using Handle = std::intptr_t;
    struct Identity
    {
        std::uint64_t volume = 0;
        std::uint64_t file = 0;
    };

    Handle m_dir = -1;
    QByteArray m_path;
    QByteArray m_name;
    Handle m_file = -1;
    Identity m_identity;
};

} // namespace platform
