#pragma once

namespace platform {

// True when another holder has a lock on any part of the open file fd that would keep a
// writer out: a POSIX record lock of another process (SQLite's kind) or an open file
// description lock. This process's own record locks do not count. A system that cannot
// tell counts as locked.
bool lockedByAnotherProcess(int fd);

} // namespace platform
