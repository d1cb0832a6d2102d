#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <vector>

struct sqlite3;

namespace store {
class PoemList;
}

namespace storetest {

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

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Everything under root, by path relative to it in the system's own bytes: a file's
// bytes (followed by "<N names>" where it has more than one), "<dir>" for a directory,
// "-> target" for a symbolic link, "<other>" otherwise.
using TreeContents = std::map<QByteArray, QByteArray>;
TreeContents treeContents(const QByteArray &root);

// Reads the whole list (every batch) and yields the identifiers of its rows in list order.
QList<qint64> allIds(store::PoemList &list);

// Makes a directory the current one for its lifetime.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const QString &path);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;
    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered = false;
};

} // namespace storetest
