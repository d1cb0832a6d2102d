#include "poemlist.h"

#include "connection.h"
#include "engineerror.h"

#include <sqlite3.h>

namespace store {

namespace {

// Signals the start and the end of one statement, also when it fails.
class StatementScope
{
public:
    explicit StatementScope(PoemList *list) : m_list(list) { Q_EMIT m_list->statementStarted(); }
    ~StatementScope() { Q_EMIT m_list->statementFinished(); }
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    PoemList *m_list;
};

} // namespace

PoemList::PoemList(QObject *parent) : QObject(parent) {}

PoemList::~PoemList() = default;

void PoemList::setConnection(Connection *connection)
{
    m_connection = connection;
}

void PoemList::clearStatement()
{
    m_statement.clear();
    m_boundValue.reset();
}

void PoemList::setStatement(const QString &sql, std::optional<QString> boundValue)
{
    m_statement = sql;
    m_boundValue = std::move(boundValue);
}

Statement PoemList::prepare(const QString &sql) const
{
    if (!m_connection || !m_connection->isOpen())
        throw EngineError(SQLITE_MISUSE, "Nincs kapcsolat az adatállománnyal.");
    Statement statement(m_connection->handle(), sql);
    if (m_boundValue)
        statement.bindText(1, *m_boundValue);
    return statement;
}

void PoemList::open()
{
    close();
    {
        StatementScope scope(this);
        try {
            m_cursor.emplace(prepare(m_statement));
            m_columns = {m_cursor->columnIndex("CIM"), m_cursor->columnIndex("DATUM"),
                         m_cursor->columnIndex("AZ")};
            fetchBatch();
        } catch (...) {
            m_cursor.reset();
            m_rows.clear();
            throw;
        }
    }
    m_open = true;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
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
    m_rows.shrink_to_fit();
    m_open = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_count.reset();
    Q_EMIT stateChanged();
}

// Reads up to one batch of rows; false when no row followed.
bool PoemList::fetchBatch()
{
    std::vector<Row> batch;
    batch.reserve(batchSize);
    while (int(batch.size()) < batchSize) {
        if (!m_cursor->step()) {
            m_cursor.reset();
            break;
        }
        batch.push_back({m_cursor->columnText(m_columns.title),
                         m_cursor->columnText(m_columns.date),
                         m_cursor->columnInt64(m_columns.id)});
    }
    if (batch.empty())
        return false;
    const int first = rowCount();
    const int last = first + int(batch.size()) - 1;
    const bool announce = m_open;
    if (announce)
        Q_EMIT rowsAboutToBeAppended(first, last);
    m_rows.insert(m_rows.end(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
    if (announce)
        Q_EMIT rowsAppended(first, last);
    return true;
}

void PoemList::fetchMore()
{
    if (!m_cursor)
        return;
    try {
        fetchBatch();
    } catch (const EngineError &) {
        // A read that fails after the statement has started ends the rows early; the rows
        // already read stay usable.
        m_cursor.reset();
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

QString PoemList::text(int row) const
{
    const qint64 rowId = id(row);
    if (rowId == m_cachedTextId)
        return m_cachedText;
    if (!m_textLookup)
        m_textLookup.emplace(m_connection->handle(),
                             QStringLiteral("SELECT VERS FROM tbl_Data WHERE AZ = ?1"));
    m_textLookup->reset();
    m_textLookup->bindInt64(1, rowId);
    m_cachedText = m_textLookup->step() ? m_textLookup->columnText(0) : QString();
    m_textLookup->reset();
    m_cachedTextId = rowId;
    return m_cachedText;
}

QVariant PoemList::field(const QString &name) const
{
    if (m_current < 0)
        return {};
    if (name.compare(QLatin1String("CIM"), Qt::CaseInsensitive) == 0)
        return title(m_current);
    if (name.compare(QLatin1String("DATUM"), Qt::CaseInsensitive) == 0)
        return date(m_current);
    if (name.compare(QLatin1String("VERS"), Qt::CaseInsensitive) == 0)
        return text(m_current);
    if (name.compare(QLatin1String("AZ"), Qt::CaseInsensitive) == 0)
        return id(m_current);
    if (name.compare(QLatin1String("FOTO"), Qt::CaseInsensitive) == 0)
        return QVariant(QMetaType::fromType<QByteArray>());
    return {};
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
    setCurrent(m_rows.empty() ? -1 : 0, true, m_rows.empty());
}

void PoemList::last()
{
    if (!isOpen())
        return;
    fetchAll();
    setCurrent(m_rows.empty() ? -1 : rowCount() - 1, m_rows.empty(), true);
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
    if (!isOpen() || m_rows.empty() || row == m_current)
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
        StatementScope scope(this);
        Statement count = prepare(QLatin1String("SELECT COUNT(*) FROM ( ") + m_statement
                                  + QLatin1String(" ) A"));
        m_count = count.step() ? count.columnInt64(0) : 0;
    }
    return *m_count;
}

} // namespace store
