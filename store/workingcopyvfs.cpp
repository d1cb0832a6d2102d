#include "workingcopyvfs.h"

#include "platform/files/workingcopy.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

struct VfsRegistration
{
    sqlite3_vfs vfs = {};
    std::string name;
    const platform::WorkingCopy *copy = nullptr;
    sqlite3_vfs *fallback = nullptr;
};

namespace {

// The bytes the engine's locking protocol works on; another process using the engine on the
// same file takes its locks there too, so it sees the copy in use as it would with the
// engine's own file system.
constexpr off_t pendingByte = 0x40000000;
constexpr off_t reservedByte = pendingByte + 1;
constexpr off_t sharedFirst = pendingByte + 2;
constexpr off_t sharedSize = 510;

struct CopyFile
{
    sqlite3_file base; // first, as the engine sees only this part
    int fd;
    int lock;
};

CopyFile *copyFile(sqlite3_file *file)
{
    return reinterpret_cast<CopyFile *>(file);
}

VfsRegistration *registration(sqlite3_vfs *vfs)
{
    return static_cast<VfsRegistration *>(vfs->pAppData);
}

bool setLock(int fd, short type, off_t start, off_t length)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

int lockFailure()
{
    return errno == EAGAIN || errno == EACCES ? SQLITE_BUSY : SQLITE_IOERR_LOCK;
}

int copyClose(sqlite3_file *file)
{
    CopyFile *f = copyFile(file);
    if (f->fd >= 0)
        ::close(f->fd);
    f->fd = -1;
    return SQLITE_OK;
}

int copyRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    char *out = static_cast<char *>(buffer);
    size_t left = size_t(amount);
    while (left > 0) {
        const ssize_t got = ::pread(copyFile(file)->fd, out, left, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SQLITE_IOERR_READ;
        if (got == 0) {
            std::memset(out, 0, left);
            return SQLITE_IOERR_SHORT_READ;
        }
        out += got;
        left -= size_t(got);
        offset += got;
    }
    return SQLITE_OK;
}

int copyWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    const char *in = static_cast<const char *>(buffer);
    size_t left = size_t(amount);
    while (left > 0) {
        const ssize_t put = ::pwrite(copyFile(file)->fd, in, left, off_t(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        in += put;
        left -= size_t(put);
        offset += put;
    }
    return SQLITE_OK;
}

int copyTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return ::ftruncate(copyFile(file)->fd, off_t(size)) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int copySync(sqlite3_file *file, int)
{
    return ::fdatasync(copyFile(file)->fd) == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}

int copyFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    struct stat info = {};
    if (::fstat(copyFile(file)->fd, &info) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = info.st_size;
    return SQLITE_OK;
}

// The engine asks for shared, reserved or exclusive, one level above what it holds or more.
int copyLock(sqlite3_file *file, int level)
{
    CopyFile *f = copyFile(file);
    if (f->lock >= level)
        return SQLITE_OK;
    if (f->lock == SQLITE_LOCK_NONE) {
        // The pending byte, held for a moment, keeps new readers out while a writer waits.
        if (!setLock(f->fd, F_RDLCK, pendingByte, 1))
            return lockFailure();
        const bool shared = setLock(f->fd, F_RDLCK, sharedFirst, sharedSize);
        const int result = shared ? SQLITE_OK : lockFailure();
        setLock(f->fd, F_UNLCK, pendingByte, 1);
        if (!shared)
            return result;
        f->lock = SQLITE_LOCK_SHARED;
    }
    if (level >= SQLITE_LOCK_RESERVED && f->lock < SQLITE_LOCK_RESERVED) {
        if (!setLock(f->fd, F_WRLCK, reservedByte, 1))
            return lockFailure();
        f->lock = SQLITE_LOCK_RESERVED;
    }
    if (level == SQLITE_LOCK_EXCLUSIVE) {
        if (f->lock < SQLITE_LOCK_PENDING) {
            if (!setLock(f->fd, F_WRLCK, pendingByte, 1))
                return lockFailure();
            f->lock = SQLITE_LOCK_PENDING;
        }
        if (!setLock(f->fd, F_WRLCK, sharedFirst, sharedSize))
            return lockFailure();
        f->lock = SQLITE_LOCK_EXCLUSIVE;
    }
    return SQLITE_OK;
}

// Down to shared or to none.
int copyUnlock(sqlite3_file *file, int level)
{
    CopyFile *f = copyFile(file);
    if (f->lock <= level)
        return SQLITE_OK;
    if (f->lock > SQLITE_LOCK_SHARED) {
        if (!setLock(f->fd, F_RDLCK, sharedFirst, sharedSize))
            return SQLITE_IOERR_RDLOCK;
        if (!setLock(f->fd, F_UNLCK, pendingByte, 2))
            return SQLITE_IOERR_UNLOCK;
        f->lock = SQLITE_LOCK_SHARED;
    }
    if (level == SQLITE_LOCK_NONE) {
        if (!setLock(f->fd, F_UNLCK, 0, 0))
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
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = reservedByte;
    probe.l_len = 1;
    if (::fcntl(f->fd, F_GETLK, &probe) != 0)
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *reserved = probe.l_type != F_UNLCK;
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
    if (!(flags & SQLITE_OPEN_MAIN_DB) || r->copy->name() != name)
        return SQLITE_CANTOPEN;
    const int fd = r->copy->openForEngine();
    if (fd < 0)
        return SQLITE_CANTOPEN;
    CopyFile *f = copyFile(file);
    f->fd = fd;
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

WorkingCopyVfs::WorkingCopyVfs(const platform::WorkingCopy &copy)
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
