#include "uifloor.h"

#include "platform/look/designfont.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include <sqlite3.h>

namespace bench {

namespace {

QString columnText(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

} // namespace

ViewerFloor::ViewerFloor(const QString &databasePath)
    : m_db(openRaw(databasePath.toStdString())),
      m_lookup(prepareRaw(m_db.get(), "SELECT CIM, DATUM, VERS FROM tbl_Data WHERE AZ = ?1"))
{
    const RawStmt rows = prepareRaw(m_db.get(), "SELECT CIM, DATUM, AZ FROM tbl_Data");
    m_model.setColumnCount(2);
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        m_model.appendRow({new QStandardItem(columnText(rows.get(), 0)),
                           new QStandardItem(columnText(rows.get(), 1))});
        m_ids.push_back(sqlite3_column_int64(rows.get(), 2));
    }

    m_gridWindow = std::make_unique<QWidget>();
    m_gridWindow->resize(667, 479);
    m_grid = new QTableView(m_gridWindow.get());
    m_grid->setGeometry(0, 0, 667, 479);
    m_grid->setFont(platform::designFont(11));
    m_grid->setModel(&m_model);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->horizontalHeader()->resizeSection(0, 410);
    m_grid->horizontalHeader()->resizeSection(1, 220);

    m_viewerWindow = std::make_unique<QWidget>();
    m_viewerWindow->setFixedSize(410, 512);
    m_viewerWindow->setFont(platform::designFont(11));
    m_title = new QLabel(m_viewerWindow.get());
    m_title->setGeometry(7, 24, 396, 19);
    m_title->setFont(platform::designFont(16, platform::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    m_date = new QLabel(m_viewerWindow.get());
    m_date->setGeometry(7, 56, 396, 18);
    m_date->setFont(platform::designFont(15, platform::Bold | platform::Italic));
    m_date->setAlignment(Qt::AlignCenter);
    m_text = new QPlainTextEdit(m_viewerWindow.get());
    m_text->setGeometry(5, 102, 396, 292);
    m_text->setFont(platform::designFont(15));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int i = 0; i < 4; ++i) {
        m_buttons[size_t(i)] = new QToolButton(m_viewerWindow.get());
        m_buttons[size_t(i)]->setGeometry(24 + i * 92, 457, 92, 33);
    }

    m_gridWindow->show();
    m_viewerWindow->show();
}

ViewerFloor::~ViewerFloor() = default;

void ViewerFloor::show(int row)
{
    sqlite3_reset(m_lookup.get());
    sqlite3_bind_int64(m_lookup.get(), 1, m_ids.at(size_t(row)));
    if (sqlite3_step(m_lookup.get()) == SQLITE_ROW) {
        m_title->setText(columnText(m_lookup.get(), 0));
        m_date->setText(columnText(m_lookup.get(), 1));
        m_text->setPlainText(columnText(m_lookup.get(), 2));
    }
    sqlite3_reset(m_lookup.get());
    const QModelIndex index = m_model.index(row, 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    const bool backward = row > 0;
    const bool forward = row + 1 < rowCount();
    m_buttons[0]->setEnabled(backward);
    m_buttons[1]->setEnabled(backward);
    m_buttons[2]->setEnabled(forward);
    m_buttons[3]->setEnabled(forward);
}

} // namespace bench
