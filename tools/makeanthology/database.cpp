/*
 * Fills a new SQLite file in one pass and reads back a file's size in pages. The constructor
 * leaves a transaction open and the insert statement prepared, insert runs that statement once per
 * row, and finish commits, compacts and closes. finish must be the last call: a writer destroyed
 * without it closes the connection with the transaction open, which rolls the inserted rows back.
 */
#include "database.h"

#include "data/anthologyschema.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

std::runtime_error engineError(sqlite3 *db, const char *what)
{
    return std::runtime_error(std::string(what) + ": " +
                              (db ? sqlite3_errmsg(db) : "out of memory"));
}

void bindText(sqlite3 *db, sqlite3_stmt *statement, int index, const std::string &text)
{
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive and
    // unchanged until the step is done.
    if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC) != SQLITE_OK)
        throw engineError(db, "bind");
}

} // namespace

void AnthologyWriter::CloseDatabase::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

void AnthologyWriter::FinalizeStatement::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

AnthologyWriter::AnthologyWriter(const std::string &path)
{
    std::filesystem::remove(path);
    // SQLite could roll a leftover journal back into the new file.
    std::filesystem::remove(path + "-journal");
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open can still hand back a handle that needs closing, so it gets its owner before
    // rc is checked.
    m_db.reset(db);
    if (rc != SQLITE_OK)
        throw engineError(db, "open");
    exec("PRAGMA journal_mode=MEMORY");
    exec("PRAGMA synchronous=OFF");
    exec(anthologyschema::createTable);
    exec("BEGIN");
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), anthologyschema::insertPoem, -1, &statement, nullptr) !=
        SQLITE_OK)
        throw engineError(m_db.get(), "prepare");
    m_insert.reset(statement);
}

AnthologyWriter::~AnthologyWriter() = default;

void AnthologyWriter::exec(const char *sql)
{
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw engineError(m_db.get(), sql);
}

void AnthologyWriter::insert(const std::vector<Row> &rows)
{
    sqlite3 *db = m_db.get();
    sqlite3_stmt *statement = m_insert.get();
    for (const Row &row : rows) {
        bindText(db, statement, 1, row.cim);
        bindText(db, statement, 2, row.vers);
        bindText(db, statement, 3, row.datum);
        sqlite3_bind_int64(statement, 4, row.az);
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw engineError(db, "insert");
        // A stepped statement takes new bindings only after a reset.
        sqlite3_reset(statement);
    }
}

void AnthologyWriter::finish()
{
    // The order is fixed: VACUUM cannot run inside a transaction, and sqlite3_close reports
    // SQLITE_BUSY while a statement is not finalized.
    m_insert.reset();
    exec("COMMIT");
    exec("VACUUM");
    if (sqlite3_close(m_db.get()) != SQLITE_OK)
        throw engineError(m_db.get(), "close");
    // The handle is already closed; releasing it keeps the deleter from closing it twice.
    m_db.release();
}

void writeAnthology(const std::string &path, const std::vector<Row> &rows)
{
    AnthologyWriter writer(path);
    writer.insert(rows);
    writer.finish();
}

int pageCountOf(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[32] = {};
    if (!file.read(reinterpret_cast<char *>(header), sizeof header))
        throw std::runtime_error("cannot read the database header of " + path);
    // The count is stored big-endian: bytes 0, 0, 1, 2 give 258.
    return header[28] << 24 | header[29] << 16 | header[30] << 8 | header[31];
}
