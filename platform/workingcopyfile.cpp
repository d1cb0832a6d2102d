#include "workingcopyfile.h"

#include <QFile>
#include <QFileInfo>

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

} // namespace

WorkingCopyFile::WorkingCopyFile(WorkingCopyFile &&other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

WorkingCopyFile &WorkingCopyFile::operator=(WorkingCopyFile &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

WorkingCopyFile::~WorkingCopyFile()
{
    release();
}

std::optional<WorkingCopyFile> WorkingCopyFile::write(const QString &path, QByteArrayView bytes)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // No O_TRUNC here: the file may belong to a running copy of the program, and it must
    // stay intact unless the lock below is ours. O_NONBLOCK keeps a pipe of that name from
    // blocking start-up until a reader appears; it does not affect a regular file.
    const int fd = ::open(nativePath.constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return std::nullopt;
    WorkingCopyFile file(fd);

    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    // Looked at under the lock, so that the size is the one we are about to replace.
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // A file just created is empty already. Truncating it anyway would also mark it for
    // ext4's replace-by-truncate rule, which flushes it to the disk when it is closed.
    if ((info.st_size != 0 && ::ftruncate(fd, 0) != 0) || !writeAll(fd, bytes))
        return std::nullopt;
    return file;
}

void WorkingCopyFile::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool regularFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

void deleteFile(const QString &path)
{
    QFile::remove(path);
}

} // namespace platform
