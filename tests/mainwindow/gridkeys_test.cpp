// The poem list grid as a keyboard user meets it: the row keys step the list by its own rules,
// and the current cell is highlighted only while the grid has the focus.

#include "app/program.h"
#include "ui/main/tform1.h"
#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include "store/poemlist.h"
#include "tests/support/shownmainwindow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

class GridKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void keysStepTheList_data();
    void keysStepTheList();
    void currentCellHighlightedOnlyWithFocus();

private:
    QTableView *grid() const { return m_form1->findChild<QTableView *>(QStringLiteral("DBGrid1")); }
    int highlightedPixels(const QRect &cell) const;

    std::unique_ptr<testsupport::ShownMainWindow> m_window;
    TForm1 *m_form1 = nullptr;
    TForm2 *m_form2 = nullptr;
};

void GridKeysTest::init()
{
    m_window = std::make_unique<testsupport::ShownMainWindow>();
    QVERIFY(m_window->start());
    m_form1 = &m_window->form();
    m_form2 = &m_window->viewer();
    m_form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form1));
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
    QVERIFY(m_form1->DataSource1().poemCount() > 60);
}

void GridKeysTest::cleanup()
{
    m_form1 = nullptr;
    m_form2 = nullptr;
    m_window.reset();
}

void GridKeysTest::keysStepTheList_data()
{
    // Keys are pressed in order: "end" and "home" are Ctrl+End and Ctrl+Home, "backtab" is
    // Shift+Tab, other words are typed as they stand. The expected row counts from the end where
    // it is negative (-1 the last poem); "page" is one page of rows. The current cell starts in
    // the first column.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("atEnd");
    QTest::newRow("Ctrl+End to the last poem") << "end" << -1 << 0 << false << true;
    QTest::newRow("Ctrl+Home back to the first") << "end home" << 0 << 0 << true << false;
    QTest::newRow("Down onto the last row") << "end up down" << -1 << 0 << false << false;
    QTest::newRow("Down on the last row") << "end up down down" << -1 << 0 << false << true;
    QTest::newRow("Up onto the first row") << "down up" << 0 << 0 << false << false;
    QTest::newRow("Up on the first row") << "down up up" << 0 << 0 << true << false;
    QTest::newRow("Page Down in the middle") << "pagedown" << 100 << 0 << false << false;
    QTest::newRow("Page Down past the end") << "end up pagedown" << -1 << 0 << false << true;
    QTest::newRow("Page Up past the start") << "down pageup" << 0 << 0 << true << false;
    QTest::newRow("letters move nothing") << "down r" << 1 << 0 << false << false;
    QTest::newRow("Tab along the row") << "down tab" << 1 << 1 << false << false;
    QTest::newRow("Tab from the row's last cell") << "tab tab" << 1 << 0 << false << false;
    QTest::newRow("Shift+Tab from the row's first cell")
        << "down backtab" << 0 << 1 << false << false;
    QTest::newRow("Shift+Tab along the row") << "tab backtab" << 0 << 0 << true << false;
    QTest::newRow("Tab on the last cell of the last poem")
        << "end up down tab tab" << -1 << 0 << false << true;
    QTest::newRow("Shift+Tab on the first cell of the first poem")
        << "down up backtab" << 0 << 1 << true << false;
    QTest::newRow("Shift+Tab at the start, all rows read")
        << "end home backtab" << 0 << 1 << true << false;
}

void GridKeysTest::keysStepTheList()
{
    QFETCH(QString, keys);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, atStart);
    QFETCH(bool, atEnd);
    store::PoemList *list = &m_form1->DataSource1();
    const int count = int(list->poemCount());
    const int page = grid()->viewport()->height() / grid()->verticalHeader()->defaultSectionSize();
    for (const QString &key : keys.split(QLatin1Char(' '))) {
        if (key == QLatin1String("end"))
            QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        else if (key == QLatin1String("home"))
            QTest::keyClick(grid(), Qt::Key_Home, Qt::ControlModifier);
        else if (key == QLatin1String("up"))
            QTest::keyClick(grid(), Qt::Key_Up);
        else if (key == QLatin1String("down"))
            QTest::keyClick(grid(), Qt::Key_Down);
        else if (key == QLatin1String("pageup"))
            QTest::keyClick(grid(), Qt::Key_PageUp);
        else if (key == QLatin1String("pagedown"))
            QTest::keyClick(grid(), Qt::Key_PageDown);
        else if (key == QLatin1String("tab"))
            QTest::keyClick(grid(), Qt::Key_Tab);
        else if (key == QLatin1String("backtab"))
            QTest::keyClick(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClicks(grid(), key);
    }
    const int expected = row == 100 ? page : row < 0 ? count + row : row;
    QCOMPARE(list->currentRow(), expected);
    QCOMPARE(list->bof(), atStart);
    QCOMPARE(list->eof(), atEnd);
    QCOMPARE(grid()->currentIndex().row(), expected);
    QCOMPARE(grid()->currentIndex().column(), column);
    QVERIFY2(grid()->hasFocus(), "the keys keep the focus in the grid");
    if (atEnd)
        QCOMPARE(grid()->model()->rowCount(), count);

    // The viewer opened here offers exactly the steps that are left.
    auto *navigator = m_form2->findChild<DBNavigator *>(QStringLiteral("DBNavigator1"));
    QCOMPARE(navigator->button(DBNavigator::Next)->isEnabled(), !atEnd);
    QCOMPARE(navigator->button(DBNavigator::Last)->isEnabled(), !atEnd);
    QCOMPARE(navigator->button(DBNavigator::First)->isEnabled(), !atStart);
    QCOMPARE(navigator->button(DBNavigator::Prior)->isEnabled(), !atStart);
}

// Pixels of the cell, in the grid's viewport, drawn in (a shade of) the selection colour.
int GridKeysTest::highlightedPixels(const QRect &cell) const
{
    const QImage image = grid()->viewport()->grab().toImage();
    const QColor highlight = grid()->palette().color(QPalette::Active, QPalette::Highlight);
    const auto near = [&highlight](QRgb pixel) {
        return std::abs(qRed(pixel) - highlight.red()) < 40 &&
               std::abs(qGreen(pixel) - highlight.green()) < 40 &&
               std::abs(qBlue(pixel) - highlight.blue()) < 40;
    };
    int pixels = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x)
            pixels += near(image.pixel(x, y));
    }
    return pixels;
}

void GridKeysTest::currentCellHighlightedOnlyWithFocus()
{
    QTest::keyClick(grid(), Qt::Key_Down);
    const QRect cell = grid()->visualRect(grid()->currentIndex());
    const QRect indicator(0, grid()->verticalHeader()->sectionViewportPosition(1),
                          grid()->verticalHeader()->width(),
                          grid()->verticalHeader()->sectionSize(1));
    const auto markedIndicator = [this, &indicator] {
        const QImage image = grid()->verticalHeader()->viewport()->grab().toImage();
        int dark = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 64;
        }
        return dark > 0;
    };

    QVERIFY2(highlightedPixels(cell) > cell.width() * cell.height() / 2,
             "the current cell is highlighted while the grid has the focus");
    QVERIFY(markedIndicator());

    auto *pages = m_form1->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    pages->tabBar()->setFocus();
    QTRY_VERIFY(!grid()->hasFocus());
    QCOMPARE(highlightedPixels(cell), 0);
    QVERIFY2(markedIndicator(), "the indicator marks the current row without the focus too");

    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
    QVERIFY(highlightedPixels(cell) > cell.width() * cell.height() / 2);
}

QTEST_MAIN(GridKeysTest)

#include "gridkeys_test.moc"
