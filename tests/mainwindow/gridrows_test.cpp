#include "ui/main/dbgrid.h"
#include "ui/main/poemtablemodel.h"

#include "store/connection.h"
#include "store/poemlist.h"

#include "tests/support/storedrows.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

// The grid's rows lie 18 px apart in every style the program may run under: the styles differ in
// the margin they put around a header's text, and the row indicator column is such a header, so
// a row height taken from the style's size for the indicator instead of the grid's own would
// spread the rows on one system only.
class GridRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rowsEighteenApart_data();
    void rowsEighteenApart();

private:
    QTemporaryDir m_dir;
    store::Connection m_connection;
    std::unique_ptr<store::PoemList> m_list;
    QString m_startStyle;
};

void GridRowsTest::init()
{
    m_startStyle = QApplication::style()->name();
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(u"anthology.db"_s);
    QFile::remove(path);
    QVERIFY(QFile::copy(testsupport::shippedDatabasePath(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_connection.open(QFile::encodeName(path).constData());
    m_list = std::make_unique<store::PoemList>();
    m_list->setConnection(&m_connection);
    m_list->setQuery({u"Select * from tbl_Data"_s});
    m_list->open();
}

void GridRowsTest::cleanup()
{
    m_list.reset();
    m_connection.close();
    QApplication::setStyle(m_startStyle);
}

void GridRowsTest::rowsEighteenApart_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("the system's own") << QString();
    QTest::newRow("Fusion") << u"Fusion"_s;
    QTest::newRow("Windows") << u"Windows"_s;
}

// Measured on the screen: the grid's lines below the rows, found in a grab of the shown grid as
// the pixel rows that run in the line colour across the first column.
void GridRowsTest::rowsEighteenApart()
{
    QFETCH(QString, style);
    if (!style.isEmpty()) {
        QStyle *made = QStyleFactory::create(style);
        QVERIFY2(made, qPrintable(style));
        QApplication::setStyle(made);
    }

    QWidget page;
    page.resize(673, 485);
    auto *model = new PoemTableModel(*m_list, &page);
    auto *grid = new DBGrid(*m_list, model, &page);
    grid->setGeometry(3, 3, 667, 479);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::processEvents();
    QVERIFY(model->rowCount() > 10);

    for (int row = 0; row < 10; ++row)
        QCOMPARE(grid->rowViewportPosition(row + 1) - grid->rowViewportPosition(row), 18);

    const QImage shown = page.screen()->grabWindow(page.winId()).toImage();
    const qreal scale = shown.devicePixelRatio();
    QStyleOptionViewItem option;
    option.initFrom(grid);
    const QRgb line =
        QRgb(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid)) | 0xff000000;
    const QPoint origin = grid->viewport()->mapTo(&page, QPoint(0, 0));
    const int left = std::lround(origin.x() * scale);
    const int width = std::lround((grid->columnWidth(0) - 1) * scale);
    const int top = std::lround(origin.y() * scale);
    const int bottom = std::lround((origin.y() + grid->rowViewportPosition(10)) * scale);
    QList<int> lines;
    for (int y = top; y < bottom; ++y) {
        bool all = true;
        for (int x = left; x < left + width && all; ++x)
            all = (shown.pixel(x, y) | 0xff000000) == line;
        if (all && (lines.isEmpty() || lines.last() != y - 1))
            lines.append(y);
    }
    QVERIFY2(lines.size() >= 9, qPrintable(u"%1 lines found"_s.arg(lines.size())));
    for (int i = 1; i < lines.size(); ++i)
        QCOMPARE(lines[i] - lines[i - 1], std::lround(18 * scale));
}

QTEST_MAIN(GridRowsTest)

#include "gridrows_test.moc"
