#pragma once

#include "benchdata.h"

#include <QStandardItemModel>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTableView;
class QToolButton;

namespace bench {

// The viewer and the grid as bare Qt widgets of the same kinds, sizes and faces, fed by the
// sqlite3 C API directly: what stepping through the poems costs without the program's own
// layers (no poem list, no bindings, no navigator logic).
class ViewerFloor
{
public:
    explicit ViewerFloor(const QString &databasePath);
    ~ViewerFloor();

    int rowCount() const { return int(m_ids.size()); }
    // Shows row: its title, date and text read by AZ, the grid's current cell moved to it,
    // the four buttons enabled as at that place.
    void show(int row);

private:
    RawDb m_db;
    RawStmt m_lookup;
    std::vector<long long> m_ids;
    QStandardItemModel m_model;
    std::unique_ptr<QWidget> m_gridWindow;
    std::unique_ptr<QWidget> m_viewerWindow;
    QTableView *m_grid = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_date = nullptr;
    QPlainTextEdit *m_text = nullptr;
    std::array<QToolButton *, 4> m_buttons{};
};

} // namespace bench
