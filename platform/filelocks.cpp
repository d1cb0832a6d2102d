#include "filelocks.h"

#include <fcntl.h>

namespace platform {

bool lockedByAnotherProcess(int fd)
{
    // A write lock over the whole file, to the end and beyond: SQLite locks bytes past the
    // end of a small database. Linux answers this with any process's conflicting record or
    // open file description lock, and passes over this process's own record locks.
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    if (::fcntl(fd, F_GETLK, &probe) != 0)
        return true;
    return probe.l_type != F_UNLCK;
}

} // namespace platform
