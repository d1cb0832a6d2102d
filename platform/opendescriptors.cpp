#include "opendescriptors.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Where /proc is mounted it lists exactly the open descriptors.
bool listFromProc(std::vector<int> &fds)
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return false;
    const int own = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        int fd = -1;
        const char *end = entry->d_name + std::strlen(entry->d_name);
        const auto [rest, error] = std::from_chars(entry->d_name, end, fd);
        if (error == std::errc() && rest == end && fd != own)
            fds.push_back(fd);
    }
    ::closedir(dir);
    return true;
}

// Elsewhere every number up to the limit is asked; a bound keeps a huge limit from making
// this slow.
void listByProbing(std::vector<int> &fds)
{
    const long limit = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 0; fd < limit; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            fds.push_back(fd);
    }
}

std::vector<int> openNow()
{
    std::vector<int> fds;
    if (!listFromProc(fds)) {
        fds.clear();
        listByProbing(fds);
    }
    std::sort(fds.begin(), fds.end());
    return fds;
}

// The lowest number not in use: the one the next open gets. Duplicating a standard stream
// finds it without a path to look up; with standard input closed, 0 is that number.
int lowestFree()
{
    int probe = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (probe < 0)
        probe = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (probe < 0)
        return -1;
    ::close(probe);
    return probe;
}

} // namespace

OpenDescriptors OpenDescriptors::now()
{
    OpenDescriptors moment;
    moment.m_next = lowestFree();
    return moment;
}

bool OpenDescriptors::anyOpenedSince(const std::function<bool(int fd)> &test) const
{
    if (m_next >= 0 && test(m_next))
        return true;
    // Another thread may have taken that number first: then every open one is asked.
    const std::vector<int> open = openNow();
    return std::any_of(open.begin(), open.end(),
                       [this, &test](int fd) { return fd != m_next && test(fd); });
}

} // namespace platform
