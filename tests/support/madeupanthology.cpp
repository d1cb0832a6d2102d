#include "madeupanthology.h"

#include "sqlitehandles.h"

#include "data/anthologyschema.h"

#include <QFile>

#include <sqlite3.h>

#include <string>

namespace testsupport {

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

} // namespace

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

} // namespace testsupport
