#include "ui/main/dbgrid.h"
#include "ui/main/poemtablemodel.h"

#include "store/connection.h"
#include "store/poemlist.h"

#include "tests/support/storedrows.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// The row indicator as it is on the screen, not as the model describes it: after any move,
// only the current row's cell of the indicator column carries the black triangle, also when
// the move scrolled the grid. A cell that was not repainted would keep a stale one.
class GridIndicatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void onlyCurrentRowMarked_data();
    void onlyCurrentRowMarked();
    void failedBatchReadIsReported();

private:
    QList<int> markedRows();

    QTemporaryDir m_dir;
    store::Connection m_connection;
    std::unique_ptr<store::PoemList> m_list;
    std::unique_ptr<QWidget> m_page;
    DBGrid *m_grid = nullptr;
};

void GridIndicatorTest::init()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(u"anthology.db"_s);
    QFile::remove(path);
    QVERIFY(QFile::copy(testsupport::shippedDatabasePath(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_connection.open(QFile::encodeName(path).constData());
    m_list = std::make_unique<store::PoemList>();
    m_list->setConnection(&m_connection);
    m_list->setQuery({u"Select * from tbl_Data"_s});

    m_page = std::make_unique<QWidget>();
    m_page->resize(673, 485);
    auto *model = new PoemTableModel(*m_list, m_page.get());
    m_grid = new DBGrid(*m_list, model, m_page.get());
    m_grid->setGeometry(3, 3, 667, 479);
    m_list->open();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void GridIndicatorTest::cleanup()
{
    m_page.reset();
    m_list.reset();
    m_connection.close();
}

// The visible rows whose indicator cell, as last painted, has black in it.
QList<int> GridIndicatorTest::markedRows()
{
    QCoreApplication::processEvents();
    const QImage shown = m_page->screen()->grabWindow(m_page->winId()).toImage();
    const QHeaderView *indicator = m_grid->verticalHeader();
    const QPoint origin = indicator->viewport()->mapTo(m_page.get(), QPoint(0, 0));
    QList<int> marked;
    for (int row = indicator->visualIndexAt(0); row >= 0; ++row) {
        const int top = indicator->sectionViewportPosition(row);
        if (top >= indicator->viewport()->height())
            break;
        const int bottom = qMin(top + indicator->sectionSize(row), indicator->viewport()->height());
        bool black = false;
        for (int y = top + 2; y < bottom - 2 && !black; ++y) {
            for (int x = 1; x < indicator->viewport()->width() - 1 && !black; ++x)
                black = qGray(shown.pixel(origin + QPoint(x, y))) < 40;
        }
        if (black)
            marked.append(row);
        if (row + 1 >= indicator->count())
            break;
    }
    return marked;
}

void GridIndicatorTest::onlyCurrentRowMarked_data()
{
    QTest::addColumn<QString>("moves");
    QTest::newRow("next") << u"next next next"_s;
    QTest::newRow("past the first screen and back") << u"to:40 prior prior to:3"_s;
    QTest::newRow("last and first") << u"last first"_s;
}

void GridIndicatorTest::onlyCurrentRowMarked()
{
    QFETCH(QString, moves);
    QCOMPARE(markedRows(), QList<int>{0});
    for (const QString &move : moves.split(u' ')) {
        if (move == u"next"_s)
            m_list->next();
        else if (move == u"prior"_s)
            m_list->prior();
        else if (move == u"last"_s)
            m_list->last();
        else if (move == u"first"_s)
            m_list->first();
        else
            m_list->moveTo(move.mid(3).toInt());
        QCOMPARE(markedRows(), QList<int>{m_list->currentRow()});
    }
}

// A batch read that fails as the grid scrolls down is shown by the general error report; the
// rows read before it stay in the grid.
void GridIndicatorTest::failedBatchReadIsReported()
{
    // abs() of the smallest integer is an engine error, met only on the 75th row.
    m_list->setQuery(
        {u"Select * from tbl_Data where abs(case when AZ = (select AZ from "
         "tbl_Data limit 1 offset 74) then -9223372036854775807 - 1 else AZ end) > 0"_s});
    m_list->open();
    QCOMPARE(m_grid->model()->rowCount(), store::PoemList::batchSize);

    QString reported;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&reported] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->objectName() == u"ErrorReport"_s) {
            reported = box->text();
            box->accept();
        }
    });
    watch.start();
    m_grid->scrollToBottom();
    QTRY_VERIFY(!reported.isEmpty());
    QVERIFY2(reported.contains(u"integer overflow"_s), qPrintable(reported));
    QCOMPARE(m_grid->model()->rowCount(), store::PoemList::batchSize);
    QVERIFY(!m_grid->model()->canFetchMore({}));
}

QTEST_MAIN(GridIndicatorTest)

#include "gridindicator_test.moc"
