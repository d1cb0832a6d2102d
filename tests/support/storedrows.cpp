#include "storedrows.h"

#include "sqlitehandles.h"

#include "data/anthologyschema.h"

#include <sqlite3.h>

#include <string>

namespace testsupport {

namespace {

std::string selectRows()
{
    using namespace anthologyschema;
    return std::string("SELECT ") + titleColumn + ", " + dateColumn + ", " + textColumn + ", " +
           photoColumn + " IS NULL, " + idColumn + " FROM " + table + " ORDER BY " + idColumn;
}

} // namespace

std::optional<std::vector<StoredRow>> readStoredRows(sqlite3 *db)
{
    std::vector<StoredRow> rows;
    const bool read = forEachRow(db, selectRows().c_str(), [&rows](sqlite3_stmt *row) {
        rows.push_back({columnBytes(row, 0), columnBytes(row, 1), columnBytes(row, 2),
                        sqlite3_column_int(row, 3) != 0, sqlite3_column_int64(row, 4)});
    });
    if (!read)
        return std::nullopt;
    return rows;
}

std::optional<std::vector<StoredRow>> readStoredRows(const QString &path)
{
    DatabaseHandle db;
    if (openDatabase(path, SQLITE_OPEN_READONLY, db) != SQLITE_OK)
        return std::nullopt;
    return readStoredRows(db.get());
}

QString shippedDatabasePath()
{
    return QStringLiteral(TARNIVEL_SOURCE_DIR "/data/Tarnivel.db");
}

} // namespace testsupport
