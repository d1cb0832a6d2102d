#pragma once

#include <QByteArray>
#include <QList>

#include <map>

namespace store {
class PoemList;
}

namespace storetest {

// Everything under root, by path relative to it in the system's own bytes: a file's
// bytes (followed by "<N names>" where it has more than one, and by "<owner N>" where it
// belongs to another user than the one the test runs as), "<dir>" for a directory,
// "-> target" for a symbolic link, "<other>" otherwise.
using TreeContents = std::map<QByteArray, QByteArray>;
TreeContents treeContents(const QByteArray &root);

// Reads the whole list (every batch) and yields the identifiers of its rows in list order.
QList<qint64> allIds(store::PoemList &list);

} // namespace storetest
