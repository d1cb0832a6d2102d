#pragma once

#include <QByteArray>

namespace storetest {

// Files that the database engine, left to itself, looks for beside a database it opens and
// acts on. Each comes with an oracle: the engine's own file system, on a scratch copy, shows
// that the fixture really does what it is made for.

// A hot rollback journal for database: page images of the same database with every title
// changed, as a process that died in the middle of a transaction leaves them. Empty when it
// could not be made.
QByteArray hotJournal(const QByteArray &database);

// A journal of a single header sector whose last record names superJournal, a file anywhere,
// as its super-journal: rolling it back deletes that file.
QByteArray journalNamingSuperJournal(const QByteArray &superJournal);

// Opens the database at path through the engine's own file system and reads its schema, as
// any program using the engine would, leaving it to act on what it finds beside the file.
// False when the engine failed.
bool openWithEngine(const QString &path);

} // namespace storetest
