// Preloaded into a start, makes the kernel's write lease look refused, as a network file
// system refuses it: TARNIVEL_TEST_LEASE=server refuses every lease (NFSv4 without a
// delegation, SMB without an oplock); =holder refuses it only on a file with a name, as for a
// holder that no other test can see, and grants it on a nameless file.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Fcntl = int (*)(int, int, ...);

Fcntl next(const char *name)
{
    return reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, name));
}

bool refused(int fd, int command, void *argument)
{
    if (command != F_SETLEASE || static_cast<int>(reinterpret_cast<long>(argument)) != F_WRLCK)
        return false;
    const char *mode = std::getenv("TARNIVEL_TEST_LEASE");
    if (!mode || std::strcmp(mode, "server") == 0)
        return true;
    struct stat info = {};
    return std::strcmp(mode, "holder") == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0;
}

int interposed(const char *name, int fd, int command, void *argument)
{
    if (refused(fd, command, argument)) {
        errno = EAGAIN;
        return -1;
    }
    static const Fcntl real = next(name);
    return real(fd, command, argument);
}

} // namespace

extern "C" int fcntl(int fd, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    return interposed("fcntl", fd, command, argument);
}

extern "C" int fcntl64(int fd, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    return interposed("fcntl64", fd, command, argument);
}
