#include "sqlitehandles.h"

#include <QFile>

#include <sqlite3.h>

namespace testsupport {

void CloseDatabase::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

void FinalizeStatement::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

int openDatabase(const QString &path, int flags, DatabaseHandle &db)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    db.reset(raw);
    return rc;
}

StatementHandle prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return {};
    return StatementHandle(raw);
}

bool forEachRow(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &onRow)
{
    const StatementHandle statement = prepare(db, sql);
    if (!statement)
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        onRow(statement.get());
    return rc == SQLITE_DONE;
}

std::optional<QByteArray> columnBytes(sqlite3_stmt *statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QByteArray(text, sqlite3_column_bytes(statement, column));
}

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace testsupport
