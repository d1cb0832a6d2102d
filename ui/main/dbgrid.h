#pragma once

#include <QTableView>

namespace store {
class PoemList;
}

class PoemTableModel;

// The poem list grid: shows the rows of the list, follows its current row and moves it when
// the user picks another row. A left double click anywhere on it, or Enter while it has the
// focus, is reported as one event.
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
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followList();
    void repaintIndicator(int row);

    store::PoemList &m_list;
    bool m_following = false;
};
