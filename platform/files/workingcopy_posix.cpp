#include "workingcopy.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    // O_PATH needs no read permission: a directory that may be written but not listed
    // still serves.
    return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int fd(std::intptr_t handle)
{
    return int(handle);
}

// Locks of the open file description: the kernel ties them to this one open of the file, so
// no close of another descriptor drops them, and on NFS they stay byte-range locks.
bool setOpenFileLock(int fd, int command, struct flock &lock)
{
    lock.l_whence = SEEK_SET;
    lock.l_pid = 0;
    while (::fcntl(fd, command, &lock) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Whether the kernel grants a write lease on fd: only while no other descriptor or mapping
// is open on the file, in any process. The lease is let go at once.
int leaseAnswer(int fd)
{
    // Another process that opens the file while the lease is held makes the kernel signal
    // the holder; SIGIO would end the program, SIGURG is ignored unless asked for.
    ::fcntl(fd, F_SETSIG, SIGURG);
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return 0;
    }
    return errno;
}

// A network file system answers EAGAIN whenever its server has not delegated the file (NFSv4)
// or granted an oplock (SMB), holder or not. A file that no one else can have open, made
// nameless in the same directory, tells which: where its lease is granted, EAGAIN meant a
// holder.
bool leasesGrantedIn(int dir)
{
    const int probe = ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (probe < 0)
        return false;
    const bool granted = leaseAnswer(probe) == 0;
    ::close(probe);
    return granted;
}

// Whether the name in the folder is the file of that identity itself, a plain file and not a
// link to it.
bool isFileAt(int dir, const char *name, std::uint64_t volume, std::uint64_t file)
{
    struct stat info = {};
    return ::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
           std::uint64_t(info.st_dev) == volume && std::uint64_t(info.st_ino) == file;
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

// O_NONBLOCK keeps a pipe of that name, or a file under another's lease, from holding up
// start-up. A name that is free is taken with O_EXCL, so a file made there is known to be ours.
WorkingCopy::Found WorkingCopy::openAtName()
{
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < 8; ++attempt) {
        Found found = Found::Existing;
        int file = ::openat(fd(m_dir), m_name.constData(), flags);
        if (file < 0 && errno == ENOENT) {
            found = Found::Created;
            file = ::openat(fd(m_dir), m_name.constData(), flags | O_CREAT | O_EXCL, 0644);
            if (file < 0 && errno == EEXIST)
                continue;
        }
        if (file < 0)
            return Found::Nothing;
        m_file = file;
        struct stat info = {};
        if (::fstat(file, &info) != 0) {
            release();
            return Found::Nothing;
        }
        m_identity = {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
        return found;
    }
    return Found::Nothing;
}

// A found file must belong to the user the program runs as; one made here is ours even where
// the file system reports another owner (a server that maps root to nobody).
bool WorkingCopy::isOwnPlainFile(Found found) const
{
    struct stat info = {};
    return ::fstat(fd(m_file), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
           (found == Found::Created || info.st_uid == ::geteuid());
}

WorkingCopy::Outcome WorkingCopy::setLock(Lock lock, qint64 start, qint64 length)
{
    struct flock request = {};
    request.l_type = lock == Lock::None ? F_UNLCK : lock == Lock::Shared ? F_RDLCK : F_WRLCK;
    request.l_start = off_t(start);
    request.l_len = off_t(length);
    if (setOpenFileLock(fd(m_file), F_OFD_SETLK, request))
        return Outcome::Done;
    return errno == EAGAIN || errno == EACCES ? Outcome::Refused : Outcome::Failed;
}

std::optional<bool> WorkingCopy::lockedElsewhere(qint64 start, qint64 length) const
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_start = off_t(start);
    probe.l_len = off_t(length);
    if (!setOpenFileLock(fd(m_file), F_OFD_GETLK, probe))
        return std::nullopt;
    return probe.l_type != F_UNLCK;
}

// Whether anyone but us has the file open: a handle, a memory map, another program's idle
// connection. Where the lease cannot tell (a file system without leases, leases turned off, a
// network file system without a delegation), a lock over the whole file, to the end and
// beyond, is the sign left to go by; the content rule guards the rest. Linux answers that
// with any other process's record lock or any open file description lock.
bool WorkingCopy::heldElsewhere() const
{
    const int answer = leaseAnswer(fd(m_file));
    if (answer == 0)
        return false;
    const bool cannotTell = answer == EINVAL || answer == ENOLCK || answer == EACCES ||
                            (answer == EAGAIN && !leasesGrantedIn(fd(m_dir)));
    if (!cannotTell)
        return true;
    return lockedElsewhere(0, 0).value_or(true);
}

qint64 WorkingCopy::readAt(char *buffer, qint64 size, qint64 offset) const
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd(m_file), buffer + done, size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// A write that puts nothing counts as failed rather than being tried forever; over the
// file-size limit (its signal ignored) the system answers EFBIG.
WorkingCopy::Outcome WorkingCopy::writeAt(const char *data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t put =
            ::pwrite(fd(m_file), data + done, size_t(size - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == ENOSPC || errno == EDQUOT))
            return Outcome::Refused;
        if (put <= 0)
            return Outcome::Failed;
        done += put;
    }
    return Outcome::Done;
}

qint64 WorkingCopy::size() const
{
    struct stat info = {};
    if (m_file < 0 || ::fstat(fd(m_file), &info) != 0)
        return -1;
    return info.st_size;
}

bool WorkingCopy::truncate(qint64 size)
{
    return ::ftruncate(fd(m_file), off_t(size)) == 0;
}

bool WorkingCopy::sync()
{
    return ::fdatasync(fd(m_file)) == 0;
}

bool WorkingCopy::exists() const
{
    struct stat info = {};
    return m_dir >= 0 && ::fstatat(fd(m_dir), m_name.constData(), &info, 0) == 0 &&
           S_ISREG(info.st_mode);
}

bool WorkingCopy::isAtName() const
{
    return m_file >= 0 &&
           isFileAt(fd(m_dir), m_name.constData(), m_identity.volume, m_identity.file);
}

// A name can be swapped between a look at it and its deletion. So the file at the name is
// first moved to a name of our own, looked at there, and deleted only if it is the copy; any
// other file goes back. Where the file system cannot move without replacing, the look and the
// deletion are two steps, as before.
void WorkingCopy::removeName()
{
    if (!isAtName())
        return;
    static unsigned serial = 0;
    const QByteArray aside = "." + m_name + "-" + QByteArray::number(qint64(::getpid())) + "-" +
                             QByteArray::number(++serial) + ".gone";
    if (::renameat2(fd(m_dir), m_name.constData(), fd(m_dir), aside.constData(),
                    RENAME_NOREPLACE) != 0) {
        if (errno == EINVAL && isAtName())
            ::unlinkat(fd(m_dir), m_name.constData(), 0);
        return;
    }
    if (isFileAt(fd(m_dir), aside.constData(), m_identity.volume, m_identity.file))
        ::unlinkat(fd(m_dir), aside.constData(), 0);
    else
        ::renameat2(fd(m_dir), aside.constData(), fd(m_dir), m_name.constData(), RENAME_NOREPLACE);
}

void WorkingCopy::release()
{
    if (m_file >= 0) {
        ::close(fd(m_file));
        m_file = -1;
    }
}

void WorkingCopy::closeDirectory()
{
    if (m_dir >= 0) {
        ::close(fd(m_dir));
        m_dir = -1;
    }
}

} // namespace platform
