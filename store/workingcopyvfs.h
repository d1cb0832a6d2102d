#pragma once

#include <memory>

namespace platform {
class WorkingCopy;
}

namespace store {

struct VfsRegistration;

// The database engine's only way to the disk while it runs on the working copy: a file
// system of the engine's own kind that serves the working copy alone, by its short name in
// the start directory, and nothing beside it. It reads, writes and locks through the working
// copy's own handle, with locks that belong to that open file rather than to the process, so
// no other open or close of the file anywhere in the process can drop them. A journal, WAL,
// shared-memory or super-journal file of the copy's name, whatever it holds and whenever it
// appears, is never looked for, read, created, truncated or deleted, so a start directory
// prepared by someone else cannot change the poems or make the engine touch another file.
// Temporary files without a name, should the engine want one, go where the engine puts them
// by default.
class WorkingCopyVfs
{
public:
    explicit WorkingCopyVfs(platform::WorkingCopy &copy);
    ~WorkingCopyVfs();
    WorkingCopyVfs(const WorkingCopyVfs &) = delete;
    WorkingCopyVfs &operator=(const WorkingCopyVfs &) = delete;

    // The name to open the connection with, through this file system.
    const char *name() const;

private:
    std::unique_ptr<VfsRegistration> m_registration;
};

} // namespace store
