#include "startdirectory.h"

#include <QFile>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray currentPath()
{
    // glibc sizes the buffer itself, so a path of any length comes back whole.
    char *path = ::getcwd(nullptr, 0);
    if (!path)
        return {};
    QByteArray bytes(path);
    std::free(path);
    return bytes;
}

int openCurrent()
{
#ifdef O_PATH
    // O_PATH needs no read permission: a directory that may be written but not listed
    // still serves.
    return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    return ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

} // namespace

StartDirectory StartDirectory::current()
{
    StartDirectory dir;
    dir.m_fd = openCurrent();
    dir.m_path = currentPath();
    return dir;
}

StartDirectory::StartDirectory(StartDirectory &&other) noexcept
    : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

StartDirectory &StartDirectory::operator=(StartDirectory &&other) noexcept
{
    if (this != &other) {
        closeDescriptor();
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

StartDirectory::~StartDirectory()
{
    closeDescriptor();
}

void StartDirectory::closeDescriptor()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

QString StartDirectory::text() const
{
    return QFile::decodeName(m_path);
}

QByteArray StartDirectory::filePath(const QByteArray &name) const
{
    return m_path + '/' + name;
}

} // namespace platform
