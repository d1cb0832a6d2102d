#pragma once

namespace platform {

// True when another process holds a lock on any part of the open file fd that would keep a
// writer out: a POSIX record lock (SQLite's kind) or an open file description lock. Locks
// this process holds itself do not count. A system that cannot tell counts as locked.
bool lockedByAnotherProcess(int fd);

} // namespace platform
