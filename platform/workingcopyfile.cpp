#include "workingcopyfile.h"

#include "filelocks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Only a regular file with this one name, which no other process holds, may be replaced.
bool onlyOurs(int fd, const struct stat &info)
{
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && !lockedByAnotherProcess(fd);
}

} // namespace

WorkingCopyFile::WorkingCopyFile(WorkingCopyFile &&other) noexcept
    : m_fd(other.m_fd), m_device(other.m_device), m_inode(other.m_inode)
{
    other.m_fd = -1;
}

WorkingCopyFile &WorkingCopyFile::operator=(WorkingCopyFile &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        m_device = other.m_device;
        m_inode = other.m_inode;
        other.m_fd = -1;
    }
    return *this;
}

WorkingCopyFile::~WorkingCopyFile()
{
    release();
}

std::optional<WorkingCopyFile> WorkingCopyFile::write(const StartDirectory &dir,
                                                      const QByteArray &name, QByteArrayView bytes)
{
    if (!dir.isUsable())
        return std::nullopt;
    // No O_TRUNC here: the file may belong to a running copy of the program or to another
    // program, and it must stay intact until it is known to be ours. O_NONBLOCK keeps a pipe
    // of that name from blocking start-up until a reader appears.
    const int fd = ::openat(dir.descriptor(), name.constData(),
                            O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return std::nullopt;
    WorkingCopyFile file(fd, 0, 0);

    // Only an advisory lock of our own; a record lock would clash with the engine's locks on
    // this file in this same process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    // Looked at under the lock, so that what is checked is what we are about to replace.
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !onlyOurs(fd, info))
        return std::nullopt;
    file.m_device = info.st_dev;
    file.m_inode = info.st_ino;
    // A file just created is empty already. Truncating it anyway would also mark it for
    // ext4's replace-by-truncate rule, which flushes it to the disk when it is closed.
    if ((info.st_size != 0 && ::ftruncate(fd, 0) != 0) || !writeAll(fd, bytes))
        return std::nullopt;
    return file;
}

bool WorkingCopyFile::isThisFile(int fd) const
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode;
}

bool WorkingCopyFile::isOpenedSince(const OpenDescriptors &before) const
{
    return isHeld() &&
           before.anyOpenedSince([this](int fd) { return fd != m_fd && isThisFile(fd); });
}

void WorkingCopyFile::removeName(const StartDirectory &dir, const QByteArray &name) const
{
    if (!isHeld() || dir.descriptor() < 0)
        return;
    struct stat info = {};
    if (::fstatat(dir.descriptor(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISREG(info.st_mode) && info.st_dev == m_device && info.st_ino == m_inode)
        ::unlinkat(dir.descriptor(), name.constData(), 0);
}

void WorkingCopyFile::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool regularFileExists(const StartDirectory &dir, const QByteArray &name)
{
    struct stat info = {};
    return dir.descriptor() >= 0 && ::fstatat(dir.descriptor(), name.constData(), &info, 0) == 0 &&
           S_ISREG(info.st_mode);
}

} // namespace platform
