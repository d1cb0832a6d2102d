#include "connection.h"

#include "engineerror.h"

#include <sqlite3.h>

namespace store {

namespace {

// Page cache of 500 pages, exclusive locking, no syncing, no journal, foreign keys on;
// each its own statement, in this order.
constexpr const char *settings[] = {
    "PRAGMA cache_size = 500",   "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = OFF",
    "PRAGMA journal_mode = OFF", "PRAGMA foreign_keys = ON",
};

} // namespace

void Connection::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

Connection::Connection() = default;
Connection::~Connection() = default;
Connection::Connection(Connection &&) noexcept = default;
Connection &Connection::operator=(Connection &&) noexcept = default;

void Connection::open(const char *fileName, const char *vfs)
{
    close();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(fileName, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    std::unique_ptr<sqlite3, Closer> guard(db);
    if (rc != SQLITE_OK)
        throw EngineError(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    m_db = std::move(guard);
    try {
        for (const char *setting : settings)
            execute(setting);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close()
{
    m_db.reset();
}

void Connection::execute(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw EngineError(rc, text);
    }
}

} // namespace store
