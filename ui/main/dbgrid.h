#pragma once

#include <QTableView>

namespace store {
class PoemList;
}

class PoemTableModel;

// The poem list grid: shows the rows of the list, follows its current row and moves it when
// the user picks another row or steps with the arrow, page and Tab keys (by the list's own step
// rules, so its at-start and at-end flags are set at the ends). A left double click anywhere on
// it, or Enter while it has the focus, is reported as one event. The current cell is highlighted
// only while the grid has the keyboard focus; the row indicator marks the current row always.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    DBGrid(store::PoemList &list, PoemTableModel *model, QWidget *parent = nullptr);

Q_SIGNALS:
    void dblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool moveListByKey(const QKeyEvent *event);
    bool stepPastRowEdge(bool forward);
    int rowsPerPage() const;
    void followList();
    void repaintIndicator(int row);
    void paintGridLines();

    store::PoemList &m_list;
    bool m_following = false;
};
