#include "statement.h"

#include "engineerror.h"

#include <sqlite3.h>

namespace store {

void Statement::Finalizer::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    m_stmt.reset(stmt);
    check(rc);
}

Statement::~Statement() = default;
Statement::Statement(Statement &&) noexcept = default;
Statement &Statement::operator=(Statement &&) noexcept = default;

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw EngineError(rc, sqlite3_errmsg(m_db));
}

void Statement::bindText(int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    check(sqlite3_bind_text(m_stmt.get(), index, bytes.constData(), int(bytes.size()),
                            SQLITE_TRANSIENT));
}

void Statement::bindInt64(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt.get(), index, value));
}

void Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt.get(), index));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    check(rc);
    return rc == SQLITE_ROW;
}

void Statement::reset()
{
    check(sqlite3_reset(m_stmt.get()));
}

int Statement::columnIndex(const char *name) const
{
    const int count = sqlite3_column_count(m_stmt.get());
    for (int i = 0; i < count; ++i) {
        if (sqlite3_stricmp(sqlite3_column_name(m_stmt.get(), i), name) == 0)
            return i;
    }
    return -1;
}

QString Statement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt.get(), column));
}

QByteArrayView Statement::columnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt.get(), column));
}

qint64 Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt.get(), column);
}

} // namespace store
