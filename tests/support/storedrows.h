#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct sqlite3;

namespace testsupport {

// One row of the anthology table as stored: the three searched columns as raw UTF-8
// (nullopt for NULL), whether the photo is NULL, and the identifier.
struct StoredRow
{
    std::optional<QByteArray> title;
    std::optional<QByteArray> date;
    std::optional<QByteArray> text;
    bool photoNull = true;
    qint64 id = 0;
};

// Every row in identifier order (the table's own order), read on db; nullopt when the
// table cannot be read.
std::optional<std::vector<StoredRow>> readStoredRows(sqlite3 *db);

// The same through a read-only connection of its own to the file at path.
std::optional<std::vector<StoredRow>> readStoredRows(const QString &path);

// The database file that the program carries.
QString shippedDatabasePath();

} // namespace testsupport
