#pragma once

#include "packedrows.h"
#include "poemsql.h"
#include "statement.h"

#include <QObject>
#include <QString>
#include <optional>

namespace store {

class Connection;

// The program's one result set of poems: the open result of one statement over the
// anthology, read from the engine in batches as its observers need rows, with one current
// row and the at-start and at-end flags. Every observer follows it through its signals.
class PoemList : public QObject
{
    Q_OBJECT

public:
    static constexpr int batchSize = 50;

    explicit PoemList(QObject *parent = nullptr);
    ~PoemList() override;

    void setConnection(Connection *connection);

    // The statement survives closing and is replaced only by the next one. A search term
    // reaches the engine only as the bound value of the statement's parameter, never as part
    // of its text.
    const Query &query() const { return m_query; }
    void setQuery(Query query);

    // Closes the list, runs the statement and places the list on its first row. Throws
    // EngineError; the list then stays closed.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    // Rows read so far; more may follow while canFetchMore() holds. A read that fails ends
    // the rows there (those read stay usable) and throws EngineError.
    int rowCount() const { return m_rowCount; }
    bool canFetchMore() const { return m_cursor.has_value(); }
    void fetchMore();
    bool isEmpty() const { return m_rowCount == 0; }

    // The fields of a row read so far: title (CIM), date (DATUM), identifier (AZ), and the
    // poem's whole text (VERS), which is read from the engine when asked for.
    QString title(int row) const;
    QString date(int row) const;
    qint64 id(int row) const { return m_rows.id(checked(row)); }
    QString text(int row);

    int currentRow() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void prior();
    void next();
    void last();
    // A move over several rows, as when the user picks a row in a grid.
    void moveTo(int row);

    // Total number of rows of the open statement, counted by the engine on first request
    // and held until the list closes; 0 while closed. Throws EngineError.
    qint64 poemCount();

Q_SIGNALS:
    // Opened, closed or replaced: observers re-read everything.
    void stateChanged();
    void rowsAppended(int first, int last);
    // The current row or the flags changed.
    void currentChanged();
    // Around every statement the engine runs for the list.
    void statementStarted();
    void statementFinished();

private:
    struct Columns
    {
        int title = -1;
        int date = -1;
        int id = -1;
    };

    bool fetchBatch();
    bool ensureRow(int row);
    void fetchAll();
    Statement prepare(const QString &sql) const;
    void setCurrent(int row, bool bof, bool eof);
    int checked(int row) const;

    Connection *m_connection = nullptr;
    Query m_query;

    bool m_open = false;
    std::optional<Statement> m_cursor;
    Columns m_columns;
    PackedRows m_rows;
    int m_rowCount = 0;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    std::optional<qint64> m_count;

    std::optional<Statement> m_textLookup;
    qint64 m_cachedTextId = -1;
    QString m_cachedText;
};

} // namespace store
