#include "fixture.h"

#include "store/poemlist.h"

#include "data/anthologyschema.h"
#include "tests/support/sqlitehandles.h"

#include <QFile>

#include <sqlite3.h>

#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storetest {

namespace {

int bindOptional(sqlite3_stmt *stmt, int index, const std::optional<QString> &value)
{
    if (!value)
        return sqlite3_bind_null(stmt, index);
    const QByteArray bytes = value->toUtf8();
    return sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

QString insertRows(sqlite3 *db, const std::vector<FixtureRow> &rows)
{
    const testsupport::StatementHandle insert =
        testsupport::prepare(db, anthologyschema::insertPoem);
    if (!insert)
        return QString::fromUtf8(sqlite3_errmsg(db));
    for (const FixtureRow &row : rows) {
        sqlite3_reset(insert.get());
        if (bindOptional(insert.get(), 1, row.title) != SQLITE_OK ||
            bindOptional(insert.get(), 2, row.text) != SQLITE_OK ||
            bindOptional(insert.get(), 3, row.date) != SQLITE_OK ||
            sqlite3_bind_int64(insert.get(), 4, row.id) != SQLITE_OK ||
            sqlite3_step(insert.get()) != SQLITE_DONE)
            return QString::fromUtf8(sqlite3_errmsg(db));
    }
    return {};
}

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

QString writeAnthologyFile(const QString &path, const std::vector<FixtureRow> &rows, bool withTable)
{
    QFile::remove(path);
    testsupport::DatabaseHandle db;
    const int rc = testsupport::openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
    if (rc != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errstr(rc));
    const char *schema =
        withTable ? anthologyschema::createTable : "CREATE TABLE other (x INTEGER)";
    if (sqlite3_exec(db.get(), "PRAGMA page_size = 4096", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.get(), schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db.get()));
    if (withTable) {
        const QString error = insertRows(db.get(), rows);
        if (!error.isEmpty())
            return error;
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db.get()));
    return {};
}

std::vector<FixtureRow> numberedRows(int count)
{
    std::vector<FixtureRow> rows;
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        rows.push_back({i, QStringLiteral("VERS ") + n,
                        QStringLiteral("Pest, 1900. május ") + n + QLatin1Char('.'),
                        QStringLiteral("VERS ") + n + QStringLiteral("\r\n\r\nSzöveg ") + n});
    }
    return rows;
}

qint64 tableRowCount(sqlite3 *db)
{
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + anthologyschema::table;
    const testsupport::StatementHandle count = testsupport::prepare(db, sql.c_str());
    if (!count)
        return -1;
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : -1;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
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

CurrentDirectory::CurrentDirectory(const QString &path) : m_previous(QDir::currentPath())
{
    m_entered = QDir::setCurrent(path);
}

CurrentDirectory::~CurrentDirectory()
{
    QDir::setCurrent(m_previous);
}

} // namespace storetest
