#include "poemtablemodel.h"

#include "platform/look/designfont.h"
#include "platform/look/readablecolour.h"
#include "platform/widgets/guarded.h"
#include "store/poemlist.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

PoemTableModel::PoemTableModel(store::PoemList &list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list)
{
    connect(&m_list, &store::PoemList::stateChanged, this, &PoemTableModel::reset);
    connect(&m_list, &store::PoemList::rowsAppended, this, [this](int first, int last) {
        // The list announces rows only after reading them; the view learns of them here.
        beginInsertRows({}, first, last);
        m_rows = last + 1;
        endInsertRows();
    });
    connect(&m_list, &store::PoemList::currentChanged, this, &PoemTableModel::markCurrent);
    reset();
}

void PoemTableModel::reset()
{
    beginResetModel();
    m_rows = m_list.rowCount();
    m_marked = m_list.currentRow();
    endResetModel();
}

void PoemTableModel::markCurrent()
{
    const int previous = m_marked;
    m_marked = m_list.currentRow();
    if (previous != m_marked)
        Q_EMIT indicatorMoved(previous, m_marked);
}

int PoemTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int PoemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PoemTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_list.rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == TitleColumn ? m_list.title(index.row()) : m_list.date(index.row());
    case Qt::ForegroundRole:
        // The cells' fixed blue, kept readable on a dark palette too.
        return platform::readableOn(QColor(Qt::blue),
                                    QGuiApplication::palette().color(QPalette::Base));
    default:
        return {};
    }
}

QVariant PoemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == MarkedRole)
            return section == m_marked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return section == TitleColumn ? QStringLiteral("Cím") : QStringLiteral("Készült");
    case Qt::FontRole:
        return platform::designFont(11, platform::Bold);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags PoemTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool PoemTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_list.canFetchMore();
}

void PoemTableModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        platform::guarded([this] { m_list.fetchMore(); });
}
