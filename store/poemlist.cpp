#include "poemlist.h"

#include "connection.h"
#include "engineerror.h"

#include <sqlite3.h>

#include <stdexcept>

namespace store {

namespace {

// Signals the start and the end of one statement, also when it fails. Reading a poem's text
// changes nothing of the list's rows, yet its observers learn that the engine is at work.
class StatementScope
{
public:
    explicit StatementScope(PoemList &list) : m_list(list) { Q_EMIT m_list.statementStarted(); }
    ~StatementScope() { Q_EMIT m_list.statementFinished(); }
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    PoemList &m_list;
};

} // namespace

PoemList::PoemList(QObject *parent) : QObject(parent) {}

PoemList::~PoemList() = default;

void PoemList::setConnection(Connection *connection)
{
    m_connection = connection;
}

void PoemList::setQuery(Query query)
{
    m_query = std::move(query);
}

Statement PoemList::prepare(const QString &sql) const
{
    if (!m_connection || !m_connection->isOpen())
        throw EngineError(SQLITE_MISUSE, "Nincs kapcsolat az adatállománnyal.");
    Statement statement(m_connection->handle(), sql);
    if (m_query.parameter && m_query.parameter->isNull())
        statement.bindNull(1);
    else if (m_query.parameter)
        statement.bindText(1, *m_query.parameter);
    return statement;
}

void PoemList::open()
{
    close();
    {
        StatementScope scope(*this);
        try {
            m_cursor.emplace(prepare(m_query.sql));
            m_columns = {m_cursor->columnIndex("CIM"), m_cursor->columnIndex("DATUM"),
                         m_cursor->columnIndex("AZ")};
            fetchBatch();
        } catch (...) {
            m_cursor.reset();
            m_rows.clear();
            m_rowCount = 0;
            throw;
        }
    }
    m_open = true;
    m_current = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    Q_EMIT stateChanged();
}

void PoemList::close()
{
    if (!m_open)
        return;
    m_cursor.reset();
    m_textLookup.reset();
    m_cachedTextId = -1;
    m_cachedText.clear();
    m_rows.clear();
    m_rowCount = 0;
    m_open = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_count.reset();
    Q_EMIT stateChanged();
}

// Reads up to one batch of rows; false when no row followed. The rows of a batch are
// staged behind the ones already counted, and become rows of the list only once the whole
// batch has been read: a failed read leaves the list as it was.
bool PoemList::fetchBatch()
{
    const int first = m_rowCount;
    int read = 0;
    try {
        while (read < batchSize) {
            if (!m_cursor->step()) {
                m_cursor.reset();
                break;
            }
            m_rows.append(m_cursor->columnUtf8(m_columns.title),
                          m_cursor->columnUtf8(m_columns.date),
                          m_cursor->columnInt64(m_columns.id));
            ++read;
        }
    } catch (...) {
        m_rows.truncate(first);
        throw;
    }
    if (read == 0)
        return false;
    const int last = first + read - 1;
    m_rowCount = last + 1;
    if (m_open)
        Q_EMIT rowsAppended(first, last);
    return true;
}

int PoemList::checked(int row) const
{
    if (row < 0 || row >= m_rowCount)
        throw std::out_of_range("PoemList: no such row");
    return row;
}

QString PoemList::title(int row) const
{
    return m_rows.title(checked(row));
}

QString PoemList::date(int row) const
{
    return m_rows.date(checked(row));
}

void PoemList::fetchMore()
{
    if (!m_cursor)
        return;
    StatementScope scope(*this);
    try {
        fetchBatch();
    } catch (const EngineError &) {
        // A read that fails after the statement has started ends the rows early; the rows
        // already read stay usable, and the caller reports the error.
        m_cursor.reset();
        throw;
    }
}

bool PoemList::ensureRow(int row)
{
    while (row >= rowCount() && canFetchMore())
        fetchMore();
    return row >= 0 && row < rowCount();
}

void PoemList::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

QString PoemList::text(int row)
{
    const qint64 rowId = id(row);
    if (rowId == m_cachedTextId)
        return m_cachedText;
    StatementScope scope(*this);
    if (!m_textLookup)
        m_textLookup.emplace(m_connection->handle(), textStatement());
    try {
        m_textLookup->bindInt64(1, rowId);
        m_cachedText = m_textLookup->step() ? m_textLookup->columnText(0) : QString();
        m_textLookup->reset();
    } catch (...) {
        // Prepared afresh next time, so that an error is not carried over to another read.
        m_textLookup.reset();
        m_cachedTextId = -1;
        throw;
    }
    m_cachedTextId = rowId;
    return m_cachedText;
}

void PoemList::setCurrent(int row, bool bof, bool eof)
{
    m_current = row;
    m_bof = bof;
    m_eof = eof;
    Q_EMIT currentChanged();
}

void PoemList::first()
{
    if (!isOpen())
        return;
    setCurrent(isEmpty() ? -1 : 0, true, isEmpty());
}

void PoemList::last()
{
    if (!isOpen())
        return;
    fetchAll();
    setCurrent(isEmpty() ? -1 : rowCount() - 1, isEmpty(), true);
}

void PoemList::next()
{
    if (!isOpen() || m_eof)
        return;
    if (ensureRow(m_current + 1))
        setCurrent(m_current + 1, false, false);
    else
        setCurrent(m_current, false, true);
}

void PoemList::prior()
{
    if (!isOpen() || m_bof)
        return;
    if (m_current > 0)
        setCurrent(m_current - 1, false, false);
    else
        setCurrent(m_current, true, false);
}

void PoemList::moveTo(int row)
{
    if (!isOpen() || isEmpty() || row == m_current)
        return;
    if (row < 0)
        setCurrent(0, true, false);
    else if (!ensureRow(row))
        setCurrent(rowCount() - 1, false, true);
    else
        setCurrent(row, false, false);
}

qint64 PoemList::poemCount()
{
    if (!isOpen())
        return 0;
    if (!m_count) {
        StatementScope scope(*this);
        Statement count = prepare(countStatement(m_query.sql));
        m_count = count.step() ? count.columnInt64(0) : 0;
    }
    return *m_count;
}

} // namespace store
