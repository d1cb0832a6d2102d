#pragma once

#include <QAbstractTableModel>

namespace store {
class PoemList;
}

// The poem list as the grid sees it: title and date of each row read so far, more rows on
// demand, and the row indicator on the current row.
class PoemTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TitleColumn, DateColumn, ColumnCount };
    // Vertical header data: true on the row the indicator marks.
    static constexpr int MarkedRole = Qt::UserRole;

    explicit PoemTableModel(store::PoemList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // The row indicator left one row and marks another (-1: none); the view repaints the two
    // header cells itself. Announced as a header data change, every move would make the view
    // lay out all of its rows again and paint the whole grid.
    void indicatorMoved(int previous, int current);

private:
    void reset();
    void markCurrent();

    store::PoemList &m_list;
    int m_rows = 0;
    int m_marked = -1;
};
