#include "fixture.h"

#include "store/poemlist.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storetest {

namespace {

struct DatabaseCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The table exactly as the shipped database declares it.
constexpr const char *createTable = "CREATE TABLE \"tbl_Data\" (\n"
                                    "\t\"CIM\"\tVARCHAR(400),\n"
                                    "\t\"VERS\"\tTEXT,\n"
                                    "\t\"DATUM\"\tCHAR(150),\n"
                                    "\t\"FOTO\"\tBLOB,\n"
                                    "\t\"AZ\"\tINTEGER PRIMARY KEY AUTOINCREMENT\n"
                                    ")";

int bindOptional(sqlite3_stmt *stmt, int index, const std::optional<QString> &value)
{
    if (!value)
        return sqlite3_bind_null(stmt, index);
    const QByteArray bytes = value->toUtf8();
    return sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

std::optional<QByteArray> columnBytes(sqlite3_stmt *stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QByteArray(text, sqlite3_column_bytes(stmt, column));
}

QString insertRows(sqlite3 *db, const std::vector<FixtureRow> &rows)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO tbl_Data (CIM, VERS, DATUM, AZ) VALUES (?1, ?2, ?3, ?4)",
                           -1, &raw, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    const StatementHandle insert(raw);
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
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errstr(rc));
    const char *schema = withTable ? createTable : "CREATE TABLE other (x INTEGER)";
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

std::optional<std::vector<StoredRow>> readStoredRows(const QString &databasePath)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &raw,
                                   SQLITE_OPEN_READONLY, nullptr);
    const DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        return std::nullopt;
    sqlite3_stmt *rawStmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT CIM, DATUM, VERS, AZ FROM tbl_Data", -1, &rawStmt,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    const StatementHandle select(rawStmt);
    std::vector<StoredRow> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW)
        rows.push_back({columnBytes(select.get(), 0), columnBytes(select.get(), 1),
                        columnBytes(select.get(), 2), sqlite3_column_int64(select.get(), 3)});
    if (step != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

qint64 tableRowCount(sqlite3 *db)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM tbl_Data", -1, &raw, nullptr) != SQLITE_OK)
        return -1;
    const StatementHandle count(raw);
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

QString shippedDatabasePath()
{
    return QStringLiteral(TARNIVEL_SOURCE_DIR "/data/Tarnivel.db");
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
