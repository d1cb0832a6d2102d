#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The directory the process was started in, held as the system gives it: the bytes of its
// path and a descriptor of it. Files in it are reached through the descriptor, so neither a
// name that is not valid text nor a later change of the current directory can lead
// elsewhere.
class StartDirectory
{
public:
    // The process's current directory, now. Either part may be missing (a directory
    // removed under the process, a path too long to report); isUsable() then is false.
    static StartDirectory current();

    StartDirectory() = default;
    StartDirectory(StartDirectory &&other) noexcept;
    StartDirectory &operator=(StartDirectory &&other) noexcept;
    StartDirectory(const StartDirectory &) = delete;
    StartDirectory &operator=(const StartDirectory &) = delete;
    ~StartDirectory();

    bool isUsable() const { return m_fd >= 0 && !m_path.isEmpty(); }
    int descriptor() const { return m_fd; }
    // The absolute path; it ends in a separator only at the root.
    const QByteArray &path() const { return m_path; }
    // The path decoded for showing; a name that is not valid text shows replacement marks.
    QString text() const;
    // The path of name in the directory: the path, a separator and name, simply joined.
    QByteArray filePath(const QByteArray &name) const;

private:
    void closeDescriptor();

    int m_fd = -1;
    QByteArray m_path;
};

} // namespace platform
