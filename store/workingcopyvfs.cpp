#include "workingcopyvfs.h"

#include "platform/files/workingcopy.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>

namespace store {

struct VfsRegistration
{
    sqlite3_vfs vfs = {};
    std::string name;
    platform::WorkingCopy *copy = nullptr;
    sqlite3_vfs *fallback = nullptr;
};

namespace {

using Lock = platform::WorkingCopy::Lock;
using Outcome = platform::WorkingCopy::Outcome;

// The bytes the engine's locking protocol works on; another process using the engine on the
// same file takes its locks there too, so it sees the copy in use as it would with the
// engine's own file system.
constexpr qint64 pendingByte = 0x40000000;
constexpr qint64 reservedByte = pendingByte + 1;
constexpr qint64 sharedFirst = pendingByte + 2;
constexpr qint64 sharedSize = 510;

// The engine reads, writes and locks through the working copy's own handle; the file is
// never opened a second time.
struct CopyFile
{
    sqlite3_file base; // first, as the engine sees only this part
    platform::WorkingCopy *copy;
    int lock;
};

CopyFile *copyFile(sqlite3_file *file)
{
    return reinterpret_cast<CopyFile *>(file);
}

platform::WorkingCopy &workingCopy(sqlite3_file *file)
{
    return *copyFile(file)->copy;
}

VfsRegistration *registration(sqlite3_vfs *vfs)
{
    return static_cast<VfsRegistration *>(vfs->pAppData);
}

int lockResult(Outcome outcome)
{
    return outcome == Outcome::Done      ? SQLITE_OK
           : outcome == Outcome::Refused ? SQLITE_BUSY
                                         : SQLITE_IOERR_LOCK;
}

// From the pending byte on, to the end and beyond: every lock the engine holds, and none of
// the program's own.
bool unlockAll(platform::WorkingCopy &copy)
{
    return copy.lockRange(Lock::None, pendingByte, 0) == Outcome::Done;
}

int copyClose(sqlite3_file *file)
{
    CopyFile *f = copyFile(file);
    if (f->copy && f->lock != SQLITE_LOCK_NONE)
        unlockAll(*f->copy);
    f->copy = nullptr;
    f->lock = SQLITE_LOCK_NONE;
    return SQLITE_OK;
}

int copyRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    char *out = static_cast<char *>(buffer);
    const qint64 got = workingCopy(file).readAt(out, amount, offset);
    if (got < 0)
        return SQLITE_IOERR_READ;
    if (got < amount) {
        std::memset(out + got, 0, size_t(amount - got));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int copyWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    switch (workingCopy(file).writeAt(static_cast<const char *>(buffer), amount, offset)) {
    case Outcome::Done:
        return SQLITE_OK;
    case Outcome::Refused:
        return SQLITE_FULL;
    case Outcome::Failed:
        break;
    }
    return SQLITE_IOERR_WRITE;
}

int copyTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return workingCopy(file).truncate(size) ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int copySync(sqlite3_file *file, int)
{
    return workingCopy(file).sync() ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}

int copyFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    const qint64 bytes = workingCopy(file).size();
    if (bytes < 0)
        return SQLITE_IOERR_FSTAT;
    *size = bytes;
    return SQLITE_OK;
}

// The engine asks for shared, reserved or exclusive, one level above what it holds or more.
int copyLock(sqlite3_file *file, int level)
{
    CopyFile *f = copyFile(file);
    platform::WorkingCopy &copy = *f->copy;
    if (f->lock >= level)
        return SQLITE_OK;
    if (f->lock == SQLITE_LOCK_NONE) {
        // The pending byte, held for a moment, keeps new readers out while a writer waits.
        const Outcome pending = copy.lockRange(Lock::Shared, pendingByte, 1);
        if (pending != Outcome::Done)
            return lockResult(pending);
        const Outcome shared = copy.lockRange(Lock::Shared, sharedFirst, sharedSize);
        copy.lockRange(Lock::None, pendingByte, 1);
        if (shared != Outcome::Done)
            return lockResult(shared);
        f->lock = SQLITE_LOCK_SHARED;
    }
    if (level >= SQLITE_LOCK_RESERVED && f->lock < SQLITE_LOCK_RESERVED) {
        const Outcome reserved = copy.lockRange(Lock::Exclusive, reservedByte, 1);
        if (reserved != Outcome::Done)
            return lockResult(reserved);
        f->lock = SQLITE_LOCK_RESERVED;
    }
    if (level == SQLITE_LOCK_EXCLUSIVE) {
        if (f->lock < SQLITE_LOCK_PENDING) {
            const Outcome pending = copy.lockRange(Lock::Exclusive, pendingByte, 1);
            if (pending != Outcome::Done)
                return lockResult(pending);
            f->lock = SQLITE_LOCK_PENDING;
        }
        const Outcome exclusive = copy.lockRange(Lock::Exclusive, sharedFirst, sharedSize);
        if (exclusive != Outcome::Done)
            return lockResult(exclusive);
        f->lock = SQLITE_LOCK_EXCLUSIVE;
    }
    return SQLITE_OK;
}

// Down to shared or to none.
int copyUnlock(sqlite3_file *file, int level)
{
    CopyFile *f = copyFile(file);
    platform::WorkingCopy &copy = *f->copy;
    if (f->lock <= level)
        return SQLITE_OK;
    if (f->lock > SQLITE_LOCK_SHARED) {
        if (copy.lockRange(Lock::Shared, sharedFirst, sharedSize) != Outcome::Done)
            return SQLITE_IOERR_RDLOCK;
        if (copy.lockRange(Lock::None, pendingByte, 2) != Outcome::Done)
            return SQLITE_IOERR_UNLOCK;
        f->lock = SQLITE_LOCK_SHARED;
    }
    if (level == SQLITE_LOCK_NONE) {
        if (!unlockAll(copy))
            return SQLITE_IOERR_UNLOCK;
        f->lock = SQLITE_LOCK_NONE;
    }
    return SQLITE_OK;
}

int copyCheckReservedLock(sqlite3_file *file, int *reserved)
{
    CopyFile *f = copyFile(file);
    if (f->lock >= SQLITE_LOCK_RESERVED) {
        *reserved = 1;
        return SQLITE_OK;
    }
    const std::optional<bool> held = f->copy->lockedElsewhere(reservedByte, 1);
    if (!held)
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *reserved = *held ? 1 : 0;
    return SQLITE_OK;
}

int copyFileControl(sqlite3_file *, int, void *)
{
    return SQLITE_NOTFOUND;
}

int copySectorSize(sqlite3_file *)
{
    return 4096;
}

int copyDeviceCharacteristics(sqlite3_file *)
{
    return SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

// Version 1: no shared memory (so no WAL) and no memory map.
const sqlite3_io_methods copyMethods = {
    1,
    copyClose,
    copyRead,
    copyWrite,
    copyTruncate,
    copySync,
    copyFileSize,
    copyLock,
    copyUnlock,
    copyCheckReservedLock,
    copyFileControl,
    copySectorSize,
    copyDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    VfsRegistration *r = registration(vfs);
    if (!name)
        return r->fallback->xOpen(r->fallback, name, file, flags, outFlags);
    file->pMethods = nullptr;
    // Only while the name still leads to the very file that was written.
    if (!(flags & SQLITE_OPEN_MAIN_DB) || r->copy->name() != name || !r->copy->isAtName())
        return SQLITE_CANTOPEN;
    CopyFile *f = copyFile(file);
    f->copy = r->copy;
    f->lock = SQLITE_LOCK_NONE;
    f->base.pMethods = &copyMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

// Nothing beside the copy exists for the engine, and nothing is ever deleted.
int vfsDelete(sqlite3_vfs *, const char *, int)
{
    return SQLITE_OK;
}

int vfsAccess(sqlite3_vfs *, const char *, int, int *result)
{
    *result = 0;
    return SQLITE_OK;
}

// The short name stays as it is: it is resolved against the start directory's descriptor.
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    const size_t length = std::strlen(name);
    if (length >= size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

void *vfsDlOpen(sqlite3_vfs *vfs, const char *name)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    return fallback->xDlOpen(fallback, name);
}

void vfsDlError(sqlite3_vfs *vfs, int size, char *message)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    fallback->xDlError(fallback, size, message);
}

void (*vfsDlSym(sqlite3_vfs *vfs, void *library, const char *symbol))()
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    return fallback->xDlSym(fallback, library, symbol);
}

void vfsDlClose(sqlite3_vfs *vfs, void *library)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    fallback->xDlClose(fallback, library);
}

int vfsRandomness(sqlite3_vfs *vfs, int size, char *out)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    return fallback->xRandomness(fallback, size, out);
}

int vfsSleep(sqlite3_vfs *vfs, int microseconds)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    return fallback->xSleep(fallback, microseconds);
}

int vfsCurrentTime(sqlite3_vfs *vfs, double *now)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    return fallback->xCurrentTime(fallback, now);
}

int vfsGetLastError(sqlite3_vfs *vfs, int size, char *out)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    return fallback->xGetLastError ? fallback->xGetLastError(fallback, size, out) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *now)
{
    sqlite3_vfs *fallback = registration(vfs)->fallback;
    return fallback->xCurrentTimeInt64(fallback, now);
}

} // namespace

WorkingCopyVfs::WorkingCopyVfs(platform::WorkingCopy &copy)
    : m_registration(std::make_unique<VfsRegistration>())
{
    // Each anthology registers its own, so the file system always knows which copy it serves.
    static std::atomic<unsigned> serial = 0;
    VfsRegistration &r = *m_registration;
    r.name = "tarnivel-working-copy-" + std::to_string(++serial);
    r.copy = &copy;
    r.fallback = sqlite3_vfs_find(nullptr);
    sqlite3_vfs &vfs = r.vfs;
    vfs.iVersion = 2;
    vfs.szOsFile = std::max(int(sizeof(CopyFile)), r.fallback->szOsFile);
    vfs.mxPathname = r.fallback->mxPathname;
    vfs.zName = r.name.c_str();
    vfs.pAppData = &r;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsGetLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 0);
}

WorkingCopyVfs::~WorkingCopyVfs()
{
    sqlite3_vfs_unregister(&m_registration->vfs);
}

const char *WorkingCopyVfs::name() const
{
    return m_registration->name.c_str();
}

} // namespace store
