#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace testsupport {

struct CloseDatabase
{
    void operator()(sqlite3 *db) const;
};
struct FinalizeStatement
{
    void operator()(sqlite3_stmt *statement) const;
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens path with the engine's open flags. The handle is kept even when opening failed, so
// that its message can be read; the engine's result code is returned.
int openDatabase(const QString &path, int flags, DatabaseHandle &db);

// A prepared statement, empty when the engine refused the text.
StatementHandle prepare(sqlite3 *db, const char *sql);

// Runs a query and hands each result row to onRow; false on an engine error.
bool forEachRow(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &onRow);

// A column as stored: its UTF-8 bytes, nullopt for NULL.
std::optional<QByteArray> columnBytes(sqlite3_stmt *statement, int column);

// The engine's message for the last failure on db.
QString errorText(sqlite3 *db);

} // namespace testsupport
