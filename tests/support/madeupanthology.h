#pragma once

#include <QString>

#include <optional>
#include <vector>

struct sqlite3;

namespace testsupport {

// One row of a made-up anthology table; a missing text is stored as NULL.
struct FixtureRow
{
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> date;
    std::optional<QString> text;
};

// Creates a database file of the anthology's form at path, holding rows. Without the
// table, the file is a valid database with an unrelated table only. Returns an error text,
// empty on success.
QString writeAnthologyFile(const QString &path, const std::vector<FixtureRow> &rows,
                           bool withTable = true);

// A made-up anthology of count rows with identifiers 1..count.
std::vector<FixtureRow> numberedRows(int count);

// Number of rows of tbl_Data as the engine counts them on the given connection; -1 when
// the table cannot be read.
qint64 tableRowCount(sqlite3 *db);

} // namespace testsupport
