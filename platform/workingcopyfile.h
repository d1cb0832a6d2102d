#pragma once

#include "opendescriptors.h"
#include "startdirectory.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <sys/types.h>

namespace platform {

// A file that this process wrote and holds under an exclusive advisory lock until it is
// dropped. Another process that tries to write the same file fails instead of replacing it.
class WorkingCopyFile
{
public:
    WorkingCopyFile() = default;
    WorkingCopyFile(WorkingCopyFile &&other) noexcept;
    WorkingCopyFile &operator=(WorkingCopyFile &&other) noexcept;
    WorkingCopyFile(const WorkingCopyFile &) = delete;
    WorkingCopyFile &operator=(const WorkingCopyFile &) = delete;
    ~WorkingCopyFile();

    // Creates or replaces the regular file name in dir with bytes. Fails (yields nothing),
    // leaving every byte of what is there as it was, for a symbolic link, a directory or any
    // other non-regular file of that name, for a file with more than one name, for a file
    // that another process holds locked, and for any error of opening or writing.
    static std::optional<WorkingCopyFile> write(const StartDirectory &dir, const QByteArray &name,
                                                QByteArrayView bytes);

    // True when a descriptor opened after before was taken refers to this very file.
    bool isOpenedSince(const OpenDescriptors &before) const;

    // Deletes name from dir, but only while it still names this file: a file put there by
    // someone else in the meantime stays. Whether it succeeded is of no interest.
    void removeName(const StartDirectory &dir, const QByteArray &name) const;

    // Releases the lock and the descriptor; the file itself stays.
    void release();

private:
    WorkingCopyFile(int fd, dev_t device, ino_t inode) : m_fd(fd), m_device(device), m_inode(inode)
    {}
    bool isHeld() const { return m_fd >= 0; }
    bool isThisFile(int fd) const;

    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// True only for an existing regular file name in dir (a link is followed; a directory gives
// false).
bool regularFileExists(const StartDirectory &dir, const QByteArray &name);

} // namespace platform
