#include "packedrows.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace store {

void PackedRows::append(QByteArrayView title, QByteArrayView date, qint64 id)
{
    if (m_texts.size() + size_t(title.size()) + size_t(date.size()) >
        std::numeric_limits<quint32>::max())
        throw std::length_error("PoemList: titles and dates too long");
    m_texts.insert(m_texts.end(), title.begin(), title.end());
    m_ends.push_back(quint32(m_texts.size()));
    m_texts.insert(m_texts.end(), date.begin(), date.end());
    m_ends.push_back(quint32(m_texts.size()));
    m_ids.push_back(id);
}

void PackedRows::truncate(int rows)
{
    const size_t kept = size_t(rows);
    m_texts.resize(kept == 0 ? 0 : m_ends[2 * kept - 1]);
    m_ends.resize(2 * kept);
    m_ids.resize(kept);
}

void PackedRows::clear()
{
    // Emptied in place: each store keeps one block for the rows that follow, so that a new
    // list starts without asking the heap again.
    m_texts.clear();
    m_ends.clear();
    m_ids.clear();
}

QString PackedRows::slice(quint32 begin, quint32 end) const
{
    QVarLengthArray<char, 512> bytes(qsizetype(end - begin));
    std::copy(m_texts.begin() + begin, m_texts.begin() + end, bytes.data());
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QString PackedRows::title(int row) const
{
    const size_t at = 2 * size_t(row);
    return slice(at == 0 ? 0 : m_ends[at - 1], m_ends[at]);
}

QString PackedRows::date(int row) const
{
    const size_t at = 2 * size_t(row);
    return slice(m_ends[at], m_ends[at + 1]);
}

} // namespace store
