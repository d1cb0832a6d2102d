#include "dbgrid.h"

#include "poemtablemodel.h"
#include "rowindicator.h"

#include "platform/look/designfont.h"
#include "platform/look/devicepixels.h"
#include "platform/widgets/guarded.h"
#include "store/poemlist.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int gridRowHeight = 18;
constexpr int indicatorWidth = 12;

} // namespace

DBGrid::DBGrid(store::PoemList &list, PoemTableModel *model, QWidget *parent)
    : QTableView(parent), m_list(list)
{
    setModel(model);
    setFont(platform::designFont(11));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    // The cells keep the grid's pixel; the lines in it are drawn by paintGridLines().
    setShowGrid(true);
    setGridStyle(Qt::NoPen);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);

    QHeaderView *titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setFont(platform::designFont(11, platform::Bold));
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->resizeSection(PoemTableModel::TitleColumn, 410);
    titles->resizeSection(PoemTableModel::DateColumn, 220);
    // A click on a title only shows it pressed; it selects no column and moves no row.
    disconnect(titles, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(titles, &QHeaderView::sectionEntered, this, nullptr);

    setVerticalHeader(new RowIndicatorHeader(PoemTableModel::MarkedRole, this));
    QHeaderView *indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum first: until it is set, the header's minimum is its font's height plus the
    // style's margins (21 px in the desktop styles of Windows), and the row height is raised to it.
    indicator->setMinimumSectionSize(gridRowHeight);
    indicator->setDefaultSectionSize(gridRowHeight);
    indicator->setFixedWidth(indicatorWidth);
    indicator->setHighlightSections(false);
    indicator->setSectionsClickable(true);
    // A press in the indicator column makes that row current, as a click on its cells does.
    disconnect(indicator, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(indicator, &QHeaderView::sectionEntered, this, nullptr);
    connect(indicator, &QHeaderView::sectionPressed, this, [this](int row) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(this->model()->index(row, column));
    });

    for (QWidget *w : {viewport(), titles->viewport(), indicator->viewport(),
                       static_cast<QWidget *>(titles), static_cast<QWidget *>(indicator)})
        w->installEventFilter(this);

    connect(model, &PoemTableModel::indicatorMoved, this, [this](int previous, int current) {
        repaintIndicator(previous);
        repaintIndicator(current);
    });
    connect(&m_list, &store::PoemList::stateChanged, this, &DBGrid::followList);
    connect(&m_list, &store::PoemList::currentChanged, this, &DBGrid::followList);
    followList();
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            Q_EMIT dblClick();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// The current cell is the one selected cell, and it is shown selected only while the grid has
// the focus (a desktop grid whose selection is not always shown).
QItemSelectionModel::SelectionFlags DBGrid::selectionCommand(const QModelIndex &index,
                                                             const QEvent *event) const
{
    return hasFocus() ? QTableView::selectionCommand(index, event) : QItemSelectionModel::Clear;
}

void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    selectionModel()->clearSelection();
}

// Enter opens the current row as a double click does, so the viewer is reachable without a
// mouse; the row keys step the list; every other key keeps its grid meaning.
void DBGrid::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        Q_EMIT dblClick();
        return;
    }
    bool moved = false;
    platform::guarded([this, event, &moved] { moved = moveListByKey(event); });
    if (moved)
        event->accept();
    else
        QTableView::keyPressEvent(event);
}

// The keys that move between rows step the list itself, so that they follow its rules: Up on
// the first row sets at-start and Down on the last sets at-end, a page key that runs out of rows
// stops on the end row with its flag set, Tab past a row's edge steps as Down or Up does, and
// Ctrl+Home and Ctrl+End go to the real first and last poem however many rows the grid has read
// so far.
bool DBGrid::moveListByKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool control = modifiers == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        if (plain)
            m_list.prior();
        return plain;
    case Qt::Key_Down:
        if (plain)
            m_list.next();
        return plain;
    case Qt::Key_PageUp:
        if (plain && m_list.currentRow() >= 0)
            m_list.moveTo(m_list.currentRow() - rowsPerPage());
        return plain;
    case Qt::Key_PageDown:
        if (plain && m_list.currentRow() >= 0)
            m_list.moveTo(m_list.currentRow() + rowsPerPage());
        return plain;
    case Qt::Key_Home:
        if (control)
            m_list.first();
        return control;
    case Qt::Key_End:
        if (control)
            m_list.last();
        return control;
    case Qt::Key_Tab:
        return plain && stepPastRowEdge(true);
    case Qt::Key_Backtab:
        return stepPastRowEdge(false);
    default:
        return false;
    }
}

// Tab and Shift+Tab move between the cells of a row as the view does; from the last cell of a
// row Tab goes to the first cell of the next row, and Shift+Tab from the first cell to the last
// cell of the previous one, by the list's step rule: at the ends the row stays and at-end or
// at-start is set, instead of the view's wrapping round to the other end of the rows read.
bool DBGrid::stepPastRowEdge(bool forward)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    const QHeaderView *titles = horizontalHeader();
    const int lastPlace = titles->count() - 1;
    const int place = titles->visualIndex(current.column());
    if (forward ? place < lastPlace : place > 0)
        return false;
    m_following = true;
    setCurrentIndex(current.siblingAtColumn(titles->logicalIndex(forward ? 0 : lastPlace)));
    m_following = false;
    if (forward)
        m_list.next();
    else
        m_list.prior();
    return true;
}

// Typing a letter finds no row: only the pointer and the row keys move the current row.
void DBGrid::keyboardSearch(const QString &) {}

int DBGrid::rowsPerPage() const
{
    return std::max(1, viewport()->height() / verticalHeader()->defaultSectionSize());
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_following && current.isValid())
        platform::guarded([this, row = current.row()] { m_list.moveTo(row); });
}

void DBGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    paintGridLines();
}

// The grid's lines where the view would draw them, below each row and right of each column as
// far as the cells reach, each the same number of device pixels thick on a scaled screen, where
// the view's own pen covers one device pixel on some lines and two on others.
void DBGrid::paintGridLines()
{
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *columns = horizontalHeader();
    if (rows->count() == 0 || columns->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour =
        QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const int lastColumn = columns->logicalIndex(columns->count() - 1);
    const int right =
        std::min(viewport()->width(), columnViewportPosition(lastColumn) + columnWidth(lastColumn));
    const int firstRow = std::max(0, rowAt(0));
    int lastRow = rowAt(viewport()->height() - 1);
    if (lastRow < 0)
        lastRow = rows->count() - 1;
    const int bottom =
        std::min(viewport()->height(), rowViewportPosition(lastRow) + rowHeight(lastRow));
    QPainter painter(viewport());
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        platform::fillPixelLine(painter, QRect(0, y, right, 1), colour);
    }
    for (int place = 0; place < columns->count(); ++place) {
        const int column = columns->logicalIndex(place);
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        platform::fillPixelLine(painter, QRect(x, 0, 1, bottom), colour);
    }
}

void DBGrid::repaintIndicator(int row)
{
    QHeaderView *indicator = verticalHeader();
    if (row < 0 || row >= indicator->count())
        return;
    indicator->viewport()->update(0, indicator->sectionViewportPosition(row),
                                  indicator->viewport()->width(), indicator->sectionSize(row));
}

void DBGrid::followList()
{
    const int row = m_list.currentRow();
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = row >= 0 ? model()->index(row, column) : QModelIndex();
    m_following = true;
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    m_following = false;
}
