#include "anthologyfile.h"

#include "tests/support/sqlitehandles.h"
#include "tests/support/storedrows.h"

#include <QFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

QString textOf(const std::optional<QByteArray> &column)
{
    return column ? QString::fromUtf8(*column) : QString();
}

StoredPoem poemOf(const testsupport::StoredRow &row)
{
    StoredPoem poem;
    poem.textNull = !row.title || !row.text || !row.date;
    poem.cim = textOf(row.title);
    poem.vers = textOf(row.text);
    poem.datum = textOf(row.date);
    poem.fotoNull = row.photoNull;
    poem.az = row.id;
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
    if (!testsupport::forEachRow(
            db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name", objects) ||
        !testsupport::forEachRow(db, "SELECT name, seq FROM sqlite_sequence ORDER BY name",
                                 sequence))
        return false;
    const std::optional<std::vector<testsupport::StoredRow>> rows = testsupport::readStoredRows(db);
    if (!rows)
        return false;
    for (const testsupport::StoredRow &row : *rows)
        file.poems.append(poemOf(row));
    return true;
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
    testsupport::DatabaseHandle db;
    const int rc = testsupport::openDatabase(path, SQLITE_OPEN_READONLY, db);
    if (rc != SQLITE_OK || !readContent(db.get(), file))
        file.error = u"cannot query "_s + path + u": "_s + testsupport::errorText(db.get());
    return file;
}
