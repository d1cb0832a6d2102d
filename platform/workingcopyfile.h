#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform {

// A file that this process wrote and holds under an exclusive advisory lock until it is
// dropped. Another process that tries to write the same file fails instead of replacing it.
class WorkingCopyFile
{
public:
    WorkingCopyFile() = default;
    WorkingCopyFile(WorkingCopyFile &&other) noexcept;
    WorkingCopyFile &operator=(WorkingCopyFile &&other) noexcept;
    WorkingCopyFile(const WorkingCopyFile &) = delete;
    WorkingCopyFile &operator=(const WorkingCopyFile &) = delete;
    ~WorkingCopyFile();

    // Creates or replaces the regular file at path with bytes. Fails (yields nothing) for a
    // symbolic link, a directory or any other non-regular file of that name, for a file that
    // another holder has locked, and for any error of opening or writing.
    static std::optional<WorkingCopyFile> write(const QString &path, QByteArrayView bytes);

    bool isHeld() const { return m_fd >= 0; }

    // Releases the lock and the descriptor; the file itself stays.
    void release();

private:
    explicit WorkingCopyFile(int fd) : m_fd(fd) {}

    int m_fd = -1;
};

// True only for an existing regular file (a link is followed; a directory gives false).
bool regularFileExists(const QString &path);

// Deletes the file; whether it succeeded is of no interest to the callers.
void deleteFile(const QString &path);

} // namespace platform
