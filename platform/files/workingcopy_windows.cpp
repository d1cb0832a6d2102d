#include "workingcopy.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

// The Windows half of the working copy. The file is opened with no sharing at all: while the
// program holds it, no other program can open it, and a file that another program has open
// cannot be opened here. That is what keeps a second copy of the program, or anyone else, from
// replacing or reading the copy; locks only order the engine's own access.
namespace platform {

namespace {

HANDLE handle(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

std::intptr_t value(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

// A path the system takes at any length: drive paths and shares with the \\?\ prefix.
std::wstring longPath(std::wstring path)
{
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0)
        return path;
    if (path.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

std::wstring currentPath()
{
    std::wstring path;
    DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    while (size > 0) {
        path.resize(size);
        const DWORD got = ::GetCurrentDirectoryW(size, path.data());
        if (got < size) {
            path.resize(got);
            return path;
        }
        size = got; // the directory changed in between, to a longer one
    }
    return {};
}

std::wstring wide(const QByteArray &name)
{
    return QFile::decodeName(name).toStdWString();
}

// The folder the directory handle holds, as a long path. Where the system cannot tell (Wine
// answers for paths within the old length limit only), the path it was opened by: the handle
// keeps the folder from being renamed or removed, so that path still leads to it.
std::wstring heldFolder(HANDLE dir, const QByteArray &openedAs)
{
    if (dir == INVALID_HANDLE_VALUE)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = ::GetFinalPathNameByHandleW(dir, path.data(), DWORD(path.size()),
                                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (got == 0)
            return openedAs.isEmpty() ? std::wstring() : longPath(wide(openedAs));
        if (got < path.size()) {
            path.resize(got);
            return longPath(path);
        }
        path.resize(got);
    }
}

bool fileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION &info)
{
    return ::GetFileInformationByHandle(file, &info) != 0;
}

bool isPlainFile(const BY_HANDLE_FILE_INFORMATION &info)
{
    return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

std::uint64_t fileIndex(const BY_HANDLE_FILE_INFORMATION &info)
{
    return (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

std::vector<BYTE> tokenInformation(TOKEN_INFORMATION_CLASS kind)
{
    std::vector<BYTE> buffer;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return buffer;
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    buffer.resize(size);
    if (size == 0 || !::GetTokenInformation(token, kind, buffer.data(), size, &size))
        buffer.clear();
    ::CloseHandle(token);
    return buffer;
}

// The user the program runs as, or the owner it gives the files it makes (an administrator's
// files may belong to the Administrators group).
bool isOwnedByUs(HANDLE file)
{
    std::vector<BYTE> descriptor(1024);
    DWORD size = 0;
    while (!::GetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION,
                                      PSECURITY_DESCRIPTOR(descriptor.data()),
                                      DWORD(descriptor.size()), &size)) {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= descriptor.size())
            return false;
        descriptor.resize(size);
    }
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR(descriptor.data()), &owner,
                                      &defaulted) ||
        !owner)
        return false;
    const std::vector<BYTE> user = tokenInformation(TokenUser);
    const std::vector<BYTE> newOwner = tokenInformation(TokenOwner);
    return (!user.empty() &&
            ::EqualSid(owner, reinterpret_cast<const TOKEN_USER *>(user.data())->User.Sid)) ||
           (!newOwner.empty() &&
            ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER *>(newOwner.data())->Owner));
}

// Windows locks are not merged or split as POSIX record locks are: a lock is let go by
// naming exactly the range it was taken on. The ranges held on each open file are kept here,
// so that a change of lock on a range works as it does on POSIX systems.
struct HeldLock
{
    std::uint64_t start;
    std::uint64_t end; // one past the last byte
    bool exclusive;
};

std::mutex heldLocksMutex;
std::map<std::intptr_t, std::vector<HeldLock>> heldLocks;

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED position = {};
    position.Offset = DWORD(offset);
    position.OffsetHigh = DWORD(offset >> 32);
    return position;
}

bool lockBytes(HANDLE file, const HeldLock &lock)
{
    OVERLAPPED position = at(lock.start);
    const std::uint64_t length = lock.end - lock.start;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (lock.exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return ::LockFileEx(file, flags, 0, DWORD(length), DWORD(length >> 32), &position) != 0;
}

void unlockBytes(HANDLE file, const HeldLock &lock)
{
    OVERLAPPED position = at(lock.start);
    const std::uint64_t length = lock.end - lock.start;
    ::UnlockFileEx(file, 0, DWORD(length), DWORD(length >> 32), &position);
}

// Lets go of the held locks' parts within [start, end), keeping the parts outside it. No
// other program can have the file open, so no one can take a byte in between.
void unlockRange(HANDLE file, std::vector<HeldLock> &held, std::uint64_t start, std::uint64_t end)
{
    std::vector<HeldLock> kept;
    for (const HeldLock &lock : held) {
        if (lock.end <= start || lock.start >= end) {
            kept.push_back(lock);
            continue;
        }
        unlockBytes(file, lock);
        if (lock.start < start) {
            const HeldLock before{lock.start, start, lock.exclusive};
            if (lockBytes(file, before))
                kept.push_back(before);
        }
        if (lock.end > end) {
            const HeldLock after{end, lock.end, lock.exclusive};
            if (lockBytes(file, after))
                kept.push_back(after);
        }
    }
    held = std::move(kept);
}

// The name's path in the folder the directory handle holds; empty where that cannot be told.
std::wstring pathAtName(HANDLE dir, const QByteArray &openedAs, const QByteArray &name)
{
    const std::wstring folder = heldFolder(dir, openedAs);
    return folder.empty() ? folder : folder + L"\\" + wide(name);
}

// Whether the path leads to a plain file, and what the system tells of it. Asking for no more
// than the attributes is not refused for a file that someone holds without sharing; a reparse
// point is followed unless the flags say otherwise.
bool plainFileAt(const std::wstring &path, DWORD flags, BY_HANDLE_FILE_INFORMATION &info)
{
    if (path.empty())
        return false;
    const HANDLE file = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool plain = fileInformation(file, info) && isPlainFile(info);
    ::CloseHandle(file);
    return plain;
}

} // namespace

WorkingCopy WorkingCopy::inCurrentDirectory(const QByteArray &name)
{
    WorkingCopy copy;
    const std::wstring path = currentPath();
    // Held, not looked up again: the files are reached through the folder this handle holds.
    // Others may read and write in the folder but not rename or remove it, as with the system's
    // own hold on a current directory.
    const HANDLE dir = path.empty()
                           ? INVALID_HANDLE_VALUE
                           : ::CreateFileW(longPath(path).c_str(), FILE_LIST_DIRECTORY,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    copy.m_dir = value(dir);
    copy.m_path = QFile::encodeName(QString::fromStdWString(path));
    copy.m_name = name;
    return copy;
}

// No sharing, and the name itself opened where it is a reparse point (a symbolic link, a
// junction), so that nothing it points to is reached. A name that is free is taken with
// CREATE_NEW, so a file made there is known to be ours.
WorkingCopy::Found WorkingCopy::openAtName()
{
    const std::wstring path = pathAtName(handle(m_dir), m_path, m_name);
    if (path.empty())
        return Found::Nothing;
    constexpr DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    constexpr DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    for (int attempt = 0; attempt < 8; ++attempt) {
        Found found = Found::Existing;
        HANDLE file =
            ::CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING, flags, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
            found = Found::Created;
            file = ::CreateFileW(path.c_str(), access, 0, nullptr, CREATE_NEW, flags, nullptr);
            if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS)
                continue;
        }
        if (file == INVALID_HANDLE_VALUE)
            return Found::Nothing;
        m_file = value(file);
        BY_HANDLE_FILE_INFORMATION info = {};
        if (!fileInformation(file, info)) {
            release();
            return Found::Nothing;
        }
        m_identity = {info.dwVolumeSerialNumber, fileIndex(info)};
        return found;
    }
    return Found::Nothing;
}

// One made here is ours whoever the file system says owns it.
bool WorkingCopy::isOwnPlainFile(Found found) const
{
    BY_HANDLE_FILE_INFORMATION info = {};
    return fileInformation(handle(m_file), info) && isPlainFile(info) &&
           ::GetFileType(handle(m_file)) == FILE_TYPE_DISK && info.nNumberOfLinks == 1 &&
           (found == Found::Created || isOwnedByUs(handle(m_file)));
}

WorkingCopy::Outcome WorkingCopy::setLock(Lock lock, qint64 start, qint64 length)
{
    if (m_file < 0 || start < 0 || length < 0)
        return Outcome::Failed;
    const auto first = std::uint64_t(start);
    const std::uint64_t end =
        length == 0 ? std::numeric_limits<std::uint64_t>::max() : first + std::uint64_t(length);
    const std::lock_guard<std::mutex> guard(heldLocksMutex);
    std::vector<HeldLock> &held = heldLocks[m_file];
    unlockRange(handle(m_file), held, first, end);
    if (lock == Lock::None)
        return Outcome::Done;
    const HeldLock wanted{first, end, lock == Lock::Exclusive};
    if (!lockBytes(handle(m_file), wanted))
        return ::GetLastError() == ERROR_LOCK_VIOLATION ? Outcome::Refused : Outcome::Failed;
    held.push_back(wanted);
    return Outcome::Done;
}

// Nobody else can have the file open while it is held without sharing, so nobody else holds
// a lock on it.
std::optional<bool> WorkingCopy::lockedElsewhere(qint64, qint64) const
{
    if (m_file < 0)
        return std::nullopt;
    return false;
}

bool WorkingCopy::heldElsewhere() const
{
    return false;
}

qint64 WorkingCopy::readAt(char *buffer, qint64 size, qint64 offset) const
{
    qint64 done = 0;
    while (done < size) {
        OVERLAPPED position = at(std::uint64_t(offset + done));
        const DWORD want = DWORD(std::min<qint64>(size - done, 1 << 30));
        DWORD got = 0;
        if (!::ReadFile(handle(m_file), buffer + done, want, &got, &position)) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

WorkingCopy::Outcome WorkingCopy::writeAt(const char *data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        OVERLAPPED position = at(std::uint64_t(offset + done));
        const DWORD want = DWORD(std::min<qint64>(size - done, 1 << 30));
        DWORD put = 0;
        if (!::WriteFile(handle(m_file), data + done, want, &put, &position)) {
            const DWORD error = ::GetLastError();
            return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? Outcome::Refused
                                                                               : Outcome::Failed;
        }
        if (put == 0)
            return Outcome::Failed;
        done += put;
    }
    return Outcome::Done;
}

qint64 WorkingCopy::size() const
{
    LARGE_INTEGER size = {};
    if (m_file < 0 || !::GetFileSizeEx(handle(m_file), &size))
        return -1;
    return size.QuadPart;
}

bool WorkingCopy::truncate(qint64 size)
{
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    return ::SetFileInformationByHandle(handle(m_file), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool WorkingCopy::sync()
{
    return ::FlushFileBuffers(handle(m_file)) != 0;
}

bool WorkingCopy::exists() const
{
    BY_HANDLE_FILE_INFORMATION info = {};
    return plainFileAt(pathAtName(handle(m_dir), m_path, m_name), 0, info);
}

bool WorkingCopy::isAtName() const
{
    BY_HANDLE_FILE_INFORMATION info = {};
    return m_file >= 0 &&
           plainFileAt(pathAtName(handle(m_dir), m_path, m_name), FILE_FLAG_OPEN_REPARSE_POINT,
                       info) &&
           info.dwVolumeSerialNumber == m_identity.volume && fileIndex(info) == m_identity.file;
}

// Deleted through the program's own handle, so it is the very file written whatever its
// name leads to now: the system removes it as the handle is closed.
void WorkingCopy::removeName()
{
    if (m_file < 0)
        return;
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle(m_file), FileDispositionInfo, &disposition,
                                 sizeof disposition);
}

void WorkingCopy::release()
{
    if (m_file >= 0) {
        {
            const std::lock_guard<std::mutex> guard(heldLocksMutex);
            heldLocks.erase(m_file);
        }
        ::CloseHandle(handle(m_file));
        m_file = -1;
    }
}

void WorkingCopy::closeDirectory()
{
    if (m_dir >= 0) {
        ::CloseHandle(handle(m_dir));
        m_dir = -1;
    }
}

} // namespace platform
