#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <deque>

namespace store {

// The titles, dates and identifiers of the rows read so far, kept as compact as a grid over a
// large anthology allows: titles and dates as the engine gives them (UTF-8), one after the
// other, turned into text only when asked for. Growing in fixed blocks, the rows are never
// copied to a larger place, so the heap is left with no freed runs the size of the list.
// For bench/: scroll_bench's resident growth and store_bench's ShowAllPoems on 761 rows.
class PackedRows
{
public:
    // Throws std::length_error when the texts outgrow the 32-bit offsets.
    void append(QByteArrayView title, QByteArrayView date, qint64 id);
    void truncate(int rows);
    void clear();

    QString title(int row) const;
    QString date(int row) const;
    qint64 id(int row) const { return m_ids[size_t(row)]; }

private:
    QString slice(quint32 begin, quint32 end) const;

    std::deque<char> m_texts;
    std::deque<quint32> m_ends; // per row: end of its title, end of its date in m_texts
    std::deque<qint64> m_ids;
};

} // namespace store
