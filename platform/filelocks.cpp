#include "filelocks.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A write lock over the whole file, to the end and beyond: SQLite locks bytes past the
// end of a small database.
struct flock wholeFileWriteLock()
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    probe.l_pid = 0;
    return probe;
}

} // namespace

bool lockedByAnotherProcess(int fd)
{
#ifdef F_OFD_GETLK
    // This form sees both kinds of lock, but also the record locks of this process.
    struct flock probe = wholeFileWriteLock();
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0) {
        if (probe.l_type == F_UNLCK)
            return false;
        if (probe.l_pid != ::getpid())
            return true;
        // The lock found is this process's own; ask in the form that passes over those.
    } else if (errno != EINVAL) {
        return true;
    }
#endif
    struct flock record = wholeFileWriteLock();
    if (::fcntl(fd, F_GETLK, &record) != 0)
        return true;
    return record.l_type != F_UNLCK;
}

} // namespace platform
