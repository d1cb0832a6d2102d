/*
 * Takes a snapshot of a directory tree by walking it depth first and filling one shared map. Each
 * entry is classified with lstat, so a symbolic link is recorded and never followed out of the
 * tree. The map is sorted by path, so the order in which readdir yields names does not affect a
 * comparison.
 */
#include "fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storetest {

namespace {

QByteArray readNative(const QByteArray &path)
{
    // If the regular file seen by lstat has meanwhile become a link, O_NOFOLLOW makes the open
    // fail; if it has become a FIFO, O_NONBLOCK keeps the open from waiting for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return "<unreadable>";
    QByteArray bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

void collectTree(const QByteArray &root, const QByteArray &relative, TreeContents &tree)
{
    DIR *dir = ::opendir((root + '/' + relative).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray key = relative.isEmpty() ? name : relative + '/' + name;
        const QByteArray path = root + '/' + key;
        struct stat info = {};
        if (::lstat(path.constData(), &info) != 0) {
            tree[key] = "<gone>";
        } else if (S_ISDIR(info.st_mode)) {
            tree[key] = "<dir>";
            collectTree(root, key, tree);
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(path.constData(), target, sizeof target);
            // readlink adds no terminating zero and returns -1 on failure, so the length is passed
            // explicitly and a failure leaves a bare "-> ".
            tree[key] = "-> " + QByteArray(target, length > 0 ? length : 0);
        } else if (S_ISREG(info.st_mode)) {
            tree[key] = readNative(path);
            if (info.st_nlink != 1)
                tree[key] += "<" + QByteArray::number(qulonglong(info.st_nlink)) + " names>";
            if (info.st_uid != ::geteuid())
                tree[key] += "<owner " + QByteArray::number(qulonglong(info.st_uid)) + ">";
        } else {
            tree[key] = "<other>";
        }
    }
    ::closedir(dir);
}

} // namespace

TreeContents treeContents(const QByteArray &root)
{
    TreeContents tree;
    collectTree(root, {}, tree);
    return tree;
}

} // namespace storetest
