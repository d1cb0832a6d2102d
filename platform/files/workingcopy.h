#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

namespace platform {

// The program's own file in the directory it was started in, from writing it to removing it.
// The directory is held by a descriptor and the file is reached by its short name through
// it, so neither the length of the directory's path, nor a name that is not valid text, nor
// a later change of the current directory can lead elsewhere. While the copy is held, an
// exclusive advisory lock on it keeps a second copy of the program from replacing it.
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

    // Creates or replaces the file with bytes and holds it. Refuses, leaving every byte and
    // name as it was, a symbolic link, a directory or any other non-regular file, a file with
    // a second name, and a file that another process has open or locked. A copy that could
    // not be written whole (a full disk) is removed again.
    bool write(QByteArrayView bytes);

    // True when a regular file is at the name now (a link is followed; a directory is not).
    bool exists() const;

    // A new read-write descriptor of the file at the name, for the database engine, or -1
    // when the name no longer leads to the very file that was written.
    int openForEngine() const;

    // Deletes the name, but only while it still names the file written: a file put there by
    // someone else in the meantime stays. Then lets the file go. Whether the deletion
    // succeeded is of no interest.
    void remove();

private:
    bool isThisFile(int fd) const;
    void removeName() const;
    void release();
    void closeDirectory();

    int m_dir = -1;
    QByteArray m_path;
    QByteArray m_name;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace platform
