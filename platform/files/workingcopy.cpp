#include "workingcopy.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray currentPath()
{
    // glibc sizes the buffer itself, and walks up the tree where the system call cannot
    // report a path that long.
    char *path = ::getcwd(nullptr, 0);
    if (!path)
        return {};
    QByteArray bytes(path);
    std::free(path);
    return bytes;
}

int openCurrentDirectory()
{
#ifdef O_PATH
    // O_PATH needs no read permission: a directory that may be written but not listed
    // still serves.
    return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    return ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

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

// A write lock over the whole file, to the end and beyond (SQLite locks bytes past the end
// of a small database): Linux answers this with any other process's record lock or any open
// file description lock. A system that cannot tell counts as locked.
bool lockedElsewhere(int fd)
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &probe) != 0)
        return true;
    return probe.l_type != F_UNLCK;
}

// Whether anyone but fd has the file open: a handle, a memory map, another program's idle
// connection. The kernel grants a write lease only while no other descriptor or mapping is
// open on the file, in any process; the lease is let go at once. Where leases are not to be
// had (a file system without them, leases turned off), a lock is the sign left to go by.
bool heldElsewhere(int fd)
{
#ifdef F_SETLEASE
    // Another process that opens the file while the lease is held makes the kernel signal
    // the holder; SIGIO would end the program, SIGURG is ignored unless asked for.
    ::fcntl(fd, F_SETSIG, SIGURG);
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    // EACCES: a file of another user, which can neither be tested nor be a copy of ours.
    if (errno != EINVAL)
        return true;
#endif
    return lockedElsewhere(fd);
}

} // namespace

WorkingCopy WorkingCopy::inCurrentDirectory(const QByteArray &name)
{
    WorkingCopy copy;
    copy.m_dir = openCurrentDirectory();
    copy.m_path = currentPath();
    copy.m_name = name;
    return copy;
}

WorkingCopy::WorkingCopy(WorkingCopy &&other) noexcept
    : m_dir(other.m_dir), m_path(std::move(other.m_path)), m_name(std::move(other.m_name)),
      m_fd(other.m_fd), m_device(other.m_device), m_inode(other.m_inode)
{
    other.m_dir = -1;
    other.m_fd = -1;
}

WorkingCopy &WorkingCopy::operator=(WorkingCopy &&other) noexcept
{
    if (this != &other) {
        release();
        closeDirectory();
        m_dir = other.m_dir;
        m_path = std::move(other.m_path);
        m_name = std::move(other.m_name);
        m_fd = other.m_fd;
        m_device = other.m_device;
        m_inode = other.m_inode;
        other.m_dir = -1;
        other.m_fd = -1;
    }
    return *this;
}

WorkingCopy::~WorkingCopy()
{
    release();
    closeDirectory();
}

QString WorkingCopy::directoryText() const
{
    return QFile::decodeName(m_path);
}

bool WorkingCopy::write(QByteArrayView bytes)
{
    release();
    if (m_dir < 0 || m_name.isEmpty())
        return false;
    // No O_TRUNC: the file may belong to a running copy of the program or to another
    // program, and it must stay intact until it is known to be ours. O_NONBLOCK keeps a pipe
    // of that name, or a file under another's lease, from holding up start-up.
    m_fd = ::openat(m_dir, m_name.constData(),
                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (m_fd < 0)
        return false;
    // Only an advisory lock of our own; a record lock would clash with the engine's locks on
    // this file in this same process.
    struct stat info = {};
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(m_fd, &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_nlink != 1 || heldElsewhere(m_fd)) {
        release();
        return false;
    }
    m_device = info.st_dev;
    m_inode = info.st_ino;
    // A file just created is empty already. Truncating it anyway would also mark it for
    // ext4's replace-by-truncate rule, which flushes it to the disk when it is closed.
    if ((info.st_size != 0 && ::ftruncate(m_fd, 0) != 0) || !writeAll(m_fd, bytes)) {
        // From here on the file is ours alone: what was written of it goes, and with it the
        // space it took, even where its name can no longer be removed.
        [[maybe_unused]] const bool emptied = ::ftruncate(m_fd, 0) == 0;
        remove();
        return false;
    }
    return true;
}

bool WorkingCopy::exists() const
{
    struct stat info = {};
    return m_dir >= 0 && ::fstatat(m_dir, m_name.constData(), &info, 0) == 0 &&
           S_ISREG(info.st_mode);
}

int WorkingCopy::openForEngine() const
{
    if (m_fd < 0)
        return -1;
    const int fd = ::openat(m_dir, m_name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (isThisFile(fd))
        return fd;
    ::close(fd);
    return -1;
}

void WorkingCopy::remove()
{
    removeName();
    // Let go only now: closing the file earlier would drop the engine's own locks on it.
    release();
}

bool WorkingCopy::isThisFile(int fd) const
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode;
}

void WorkingCopy::removeName() const
{
    if (m_fd < 0)
        return;
    struct stat info = {};
    if (::fstatat(m_dir, m_name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISREG(info.st_mode) && info.st_dev == m_device && info.st_ino == m_inode)
        ::unlinkat(m_dir, m_name.constData(), 0);
}

void WorkingCopy::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void WorkingCopy::closeDirectory()
{
    if (m_dir >= 0) {
        ::close(m_dir);
        m_dir = -1;
    }
}

} // namespace platform
