#include "anthologyfile.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// Runs a query and hands each result row to onRow; false on an engine error.
template <typename OnRow> bool forEachRow(sqlite3 *db, const char *sql, OnRow onRow)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return false;
    Statement statement(raw);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        onRow(raw);
    return rc == SQLITE_DONE;
}

StoredPoem poemOf(sqlite3_stmt *row)
{
    StoredPoem poem;
    for (int column = 0; column < 3; ++column)
        poem.textNull = poem.textNull || sqlite3_column_type(row, column) == SQLITE_NULL;
    poem.cim = columnText(row, 0);
    poem.vers = columnText(row, 1);
    poem.datum = columnText(row, 2);
    poem.fotoNull = sqlite3_column_type(row, 3) == SQLITE_NULL;
    poem.az = sqlite3_column_int64(row, 4);
    return poem;
}

bool readContent(sqlite3 *db, AnthologyFile &file)
{
    auto objects = [&file](sqlite3_stmt *row) {
        file.schemaObjects.append(columnText(row, 0) + u' ' + columnText(row, 1));
        if (columnText(row, 1) == "tbl_Data"_L1)
            file.tableStatement = columnText(row, 2);
    };
    auto sequence = [&file](sqlite3_stmt *row) {
        file.sequence.append(columnText(row, 0) + u'=' + columnText(row, 1));
    };
    auto poems = [&file](sqlite3_stmt *row) { file.poems.append(poemOf(row)); };
    return forEachRow(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name",
                      objects) &&
           forEachRow(db, "SELECT name, seq FROM sqlite_sequence ORDER BY name", sequence) &&
           forEachRow(db, "SELECT CIM, VERS, DATUM, FOTO, AZ FROM tbl_Data ORDER BY AZ", poems);
}

} // namespace

AnthologyFile readAnthologyFile(const QString &path)
{
    AnthologyFile file;
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) {
        file.error = u"cannot read "_s + path;
        return file;
    }
    file.bytes = raw.readAll();
    sqlite3 *handle = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    Database db(handle);
    if (rc != SQLITE_OK || !readContent(handle, file))
        file.error =
            u"cannot query "_s + path + u": "_s + QString::fromUtf8(sqlite3_errmsg(handle));
    return file;
}
