#include "workingcopy.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// What the working copy does on every system; the system's own calls are in
// workingcopy_posix.cpp and workingcopy_windows.cpp.
namespace platform {

WorkingCopy::WorkingCopy(WorkingCopy &&other) noexcept
    : m_dir(std::exchange(other.m_dir, -1)), m_path(std::move(other.m_path)),
      m_name(std::move(other.m_name)), m_file(std::exchange(other.m_file, -1)),
      m_identity(other.m_identity)
{}

WorkingCopy &WorkingCopy::operator=(WorkingCopy &&other) noexcept
{
    if (this != &other) {
        release();
        closeDirectory();
        m_dir = std::exchange(other.m_dir, -1);
        m_path = std::move(other.m_path);
        m_name = std::move(other.m_name);
        m_file = std::exchange(other.m_file, -1);
        m_identity = other.m_identity;
    }
    return *this;
}

WorkingCopy::~WorkingCopy()
{
    release();
    closeDirectory();
}

QString WorkingCopy::directoryText() const
{
    return QFile::decodeName(m_path);
}

bool WorkingCopy::write(QByteArrayView bytes)
{
    release();
    if (m_dir < 0 || m_name.isEmpty())
        return false;
    const Found found = openAtName();
    if (found == Found::Nothing)
        return false;
    // A file found at the name stays intact until it is known to be ours: our own kind of
    // file, held by no one else, and the bytes of our database or a beginning of them.
    qint64 same = 0;
    if (!isOwnPlainFile(found) || setLock(Lock::Exclusive, 0, ownLockLength) != Outcome::Done ||
        heldElsewhere() || (found == Found::Existing && !holdsBeginningOf(bytes, &same))) {
        if (found == Found::Created)
            remove();
        else
            release();
        return false;
    }
    if (!fill(bytes, same)) {
        // From here on the file is ours alone: what was written of it goes, and with it the
        // space it took, even where its name can no longer be removed.
        truncate(0);
        remove();
        return false;
    }
    return true;
}

// Stops at the first byte that differs; a file longer than bytes is not read at all.
bool WorkingCopy::holdsBeginningOf(QByteArrayView bytes, qint64 *length) const
{
    const qint64 found = size();
    if (found < 0 || found > bytes.size())
        return false;
    std::vector<char> buffer(size_t(std::min<qint64>(found, 64 * 1024)));
    for (qint64 at = 0; at < found;) {
        const qint64 want = std::min<qint64>(qint64(buffer.size()), found - at);
        const qint64 got = readAt(buffer.data(), want, at);
        if (got != want || std::memcmp(buffer.data(), bytes.data() + at, size_t(got)) != 0)
            return false;
        at += got;
    }
    *length = found;
    return true;
}

// The first from bytes are in the file already.
bool WorkingCopy::fill(QByteArrayView bytes, qint64 from)
{
    if (writeAt(bytes.data() + from, bytes.size() - from, from) != Outcome::Done)
        return false;
    // Longer only where someone wrote to it in the meantime. A file just created is not
    // truncated: that would also mark it for ext4's replace-by-truncate rule, which flushes
    // it to the disk when it is closed.
    const qint64 now = size();
    return now == bytes.size() || (now > bytes.size() && truncate(bytes.size()));
}

WorkingCopy::Outcome WorkingCopy::lockRange(Lock lock, qint64 start, qint64 length)
{
    if (start < ownLockLength || length < 0)
        return Outcome::Failed;
    return setLock(lock, start, length);
}

void WorkingCopy::remove()
{
    removeName();
    // Let go only now: the engine's locks and the program's own go with the handle.
    release();
}

} // namespace platform
