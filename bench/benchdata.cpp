#include "benchdata.h"

#include "tests/support/storedrows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <unistd.h>

namespace bench {

QString hundredfoldDatabase()
{
    const QString named = qEnvironmentVariable("TARNIVEL_HUNDREDFOLD");
    return named.isEmpty() ? QStringLiteral(BENCH_BINARY_DIR "/hundredfold.db") : named;
}

bool hundredfoldPresent()
{
    return QFileInfo(hundredfoldDatabase()).isFile();
}

ScratchDir::ScratchDir()
    : m_path(QStringLiteral(BENCH_BINARY_DIR "/scratch-") +
             QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!QDir().mkpath(m_path))
        throw std::runtime_error("cannot create " + m_path.toStdString());
}

ScratchDir::~ScratchDir()
{
    QDir(m_path).removeRecursively();
}

QString ScratchDir::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

QString copyOfShipped(const ScratchDir &dir)
{
    const QString copy = dir.filePath(QStringLiteral("shipped.db"));
    if (!QFile::copy(testsupport::shippedDatabasePath(), copy))
        throw std::runtime_error("cannot copy the shipped database");
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

void RawCloser::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

void RawCloser::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

RawDb openRaw(const std::string &path)
{
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    RawDb handle(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    for (const char *setting :
         {"PRAGMA cache_size = 500", "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = OFF",
          "PRAGMA journal_mode = OFF", "PRAGMA foreign_keys = ON"}) {
        if (sqlite3_exec(db, setting, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    return handle;
}

RawStmt prepareRaw(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return RawStmt(stmt);
}

int readGridColumns(sqlite3_stmt *stmt, int rows)
{
    // Both statements select *: CIM, VERS, DATUM, FOTO, AZ.
    int read = 0;
    long long sink = 0;
    while (read < rows && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char *title = sqlite3_column_text(stmt, 0);
        sink += title ? title[0] + sqlite3_column_bytes(stmt, 0) : 0;
        const unsigned char *date = sqlite3_column_text(stmt, 2);
        sink += date ? date[0] + sqlite3_column_bytes(stmt, 2) : 0;
        sink += sqlite3_column_int64(stmt, 4);
        ++read;
    }
    benchmark::DoNotOptimize(sink);
    return read;
}

long long rawCount(sqlite3 *db, const std::string &sql, const std::string &pattern, bool bind)
{
    const RawStmt count = prepareRaw(db, "SELECT COUNT(*) FROM ( " + sql + " ) A");
    if (bind)
        sqlite3_bind_text(count.get(), 1, pattern.data(), int(pattern.size()), SQLITE_TRANSIENT);
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : -1;
}

long long titleAndDateBytes(const QString &path)
{
    const RawDb db = openRaw(path.toStdString());
    const RawStmt sum = prepareRaw(db.get(), "SELECT SUM(LENGTH(CAST(CIM AS BLOB))) "
                                             "+ SUM(LENGTH(CAST(DATUM AS BLOB))) FROM tbl_Data");
    return sqlite3_step(sum.get()) == SQLITE_ROW ? sqlite3_column_int64(sum.get(), 0) : -1;
}

LongestPoem longestPoem(const QString &path)
{
    const RawDb db = openRaw(path.toStdString());
    const RawStmt longest = prepareRaw(
        db.get(), "SELECT AZ, LENGTH(VERS), (SELECT COUNT(*) FROM tbl_Data B WHERE B.AZ < A.AZ) "
                  "FROM tbl_Data A ORDER BY LENGTH(VERS) DESC LIMIT 1");
    LongestPoem poem;
    if (sqlite3_step(longest.get()) == SQLITE_ROW) {
        poem.id = sqlite3_column_int64(longest.get(), 0);
        poem.length = sqlite3_column_int(longest.get(), 1);
        poem.row = sqlite3_column_int(longest.get(), 2);
    }
    return poem;
}

long long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace bench
