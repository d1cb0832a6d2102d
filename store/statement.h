#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One prepared statement on a connection; finalized when dropped.
class Statement
{
public:
    // Throws EngineError when the text cannot be prepared.
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;

    void bindText(int index, const QString &text);
    void bindInt64(int index, qint64 value);
    void bindNull(int index);

    // Advances to the next row: true on a row, false when done. Throws EngineError.
    bool step();
    // Back to before the first row, bindings kept. Throws EngineError when the last step failed.
    void reset();

    int columnIndex(const char *name) const;
    QString columnText(int column) const;
    // The column's text as the engine holds it (UTF-8); valid until the next step or reset.
    QByteArrayView columnUtf8(int column) const;
    qint64 columnInt64(int column) const;

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt *stmt) const;
    };
    void check(int rc) const;

    sqlite3 *m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
};

} // namespace store
