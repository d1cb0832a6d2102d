#include "fixture.h"

#include "store/poemlist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storetest {

namespace {

QByteArray readNative(const QByteArray &path)
{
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

QString differences(const TreeContents &actual, const TreeContents &expected)
{
    QStringList names;
    for (const auto &[name, bytes] : actual) {
        const auto other = expected.find(name);
        if (other == expected.end())
            names.append(QStringLiteral("unexpected ") +
                         QString::fromLatin1(name.toPercentEncoding("/")));
        else if (other->second != bytes)
            names.append(QStringLiteral("changed ") +
                         QString::fromLatin1(name.toPercentEncoding("/")));
    }
    for (const auto &[name, bytes] : expected) {
        if (!actual.count(name))
            names.append(QStringLiteral("missing ") +
                         QString::fromLatin1(name.toPercentEncoding("/")));
    }
    return names.join(QStringLiteral(", "));
}

Holder::~Holder()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool Holder::start(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted())
        return false;
    m_process.write(input);
    QByteArray output;
    while (!output.contains("ready") && m_process.waitForReadyRead(10'000))
        output += m_process.readAllStandardOutput();
    return output.contains("ready");
}

QList<qint64> allIds(store::PoemList &list)
{
    while (list.canFetchMore())
        list.fetchMore();
    QList<qint64> ids;
    for (int row = 0; row < list.rowCount(); ++row)
        ids.append(list.id(row));
    return ids;
}

} // namespace storetest
