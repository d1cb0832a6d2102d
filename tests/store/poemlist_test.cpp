#include "fixture.h"

#include "store/connection.h"
#include "store/engineerror.h"
#include "store/poemlist.h"
#include "tests/support/madeupanthology.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int fixtureRows = 120;

// Where the list stands: the current row (-1 for none) and the two flags.
struct Position
{
    int row = -1;
    bool bof = true;
    bool eof = true;

    friend bool operator==(const Position &, const Position &) = default;
};

// "12", "0B", "119E", "-BE": the row (or - for none), then B and E for the flags that are set.
Position parsePosition(const QString &text)
{
    Position position;
    qsizetype letters = 0;
    while (letters < text.size() && (text[letters].isDigit() || text[letters] == u'-'))
        ++letters;
    const QString row = text.left(letters);
    position.row = row == u"-"_s ? -1 : row.toInt();
    position.bof = text.mid(letters).contains(u'B');
    position.eof = text.mid(letters).contains(u'E');
    return position;
}

QString describe(const Position &position)
{
    return (position.row < 0 ? u"-"_s : QString::number(position.row)) +
           (position.bof ? u"B"_s : QString()) + (position.eof ? u"E"_s : QString());
}

Position positionOf(const store::PoemList &list)
{
    return {list.currentRow(), list.bof(), list.eof()};
}

} // namespace

namespace QTest {
template <> char *toString(const Position &position)
{
    return qstrdup(qPrintable(describe(position)));
}
} // namespace QTest

class PoemListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void movement_data();
    void movement();
    void reopeningStartsOnFirstRow();
    void closing();
    void rowsAcrossBatches();
    void failedReadKeepsEarlierRows();

private:
    QString statementFor(int rows) const
    {
        return u"Select * from tbl_Data where AZ <= "_s + QString::number(rows);
    }
    bool runStep(const QString &operation);

    QTemporaryDir m_dir;
    QString m_path;
    store::Connection m_connection;
    std::unique_ptr<store::PoemList> m_list;
};

void PoemListTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(u"rows.db"_s);
    const QString error =
        testsupport::writeAnthologyFile(m_path, testsupport::numberedRows(fixtureRows));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void PoemListTest::init()
{
    m_connection.open(QFile::encodeName(m_path).constData());
    m_list = std::make_unique<store::PoemList>();
    m_list->setConnection(&m_connection);
}

void PoemListTest::cleanup()
{
    m_list.reset();
    m_connection.close();
}

// Runs one movement ("first", "next", "moveTo:12" ...) on the list.
bool PoemListTest::runStep(const QString &operation)
{
    if (operation == u"first"_s)
        m_list->first();
    else if (operation == u"prior"_s)
        m_list->prior();
    else if (operation == u"next"_s)
        m_list->next();
    else if (operation == u"last"_s)
        m_list->last();
    else if (operation.startsWith(u"moveTo:"_s))
        m_list->moveTo(operation.mid(7).toInt());
    else
        return false;
    return true;
}

// Each script step is "operation=position" or "operation*count=position": the position
// after the operation (repeated count times) has run.
void PoemListTest::movement_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("script");

    QTest::newRow("empty list") << 0
                                << u"open=-BE first=-BE last=-BE next=-BE prior=-BE moveTo:3=-BE"_s;
    QTest::newRow("one row")
        << 1 << u"open=0B next=0E next=0E prior=0B prior=0B next=0E moveTo:0=0E last=0E first=0B"_s;
    QTest::newRow("two rows") << 2 << u"open=0B next=1 next=1E prior=0 prior=0B last=1E first=0B"_s;
    QTest::newRow("back to the first row")
        << fixtureRows << u"open=0B next=1 prior=0 prior=0B prior=0B next=1"_s;
    QTest::newRow("stepping through every batch")
        << fixtureRows
        << u"open=0B next*49=49 next=50 next*69=119 next=119E next=119E prior=118 first=0B"_s;
    QTest::newRow("last from the first batch")
        << fixtureRows << u"open=0B last=119E prior=118 next=119 next=119E first=0B"_s;
    QTest::newRow("exactly one batch") << 50 << u"open=0B next*49=49 next=49E prior=48"_s;
    QTest::newRow("one row past a batch") << 51 << u"open=0B next*50=50 next=50E"_s;
    QTest::newRow("moves over several rows")
        << fixtureRows
        << u"open=0B moveTo:0=0B moveTo:75=75 moveTo:75=75 last=119E moveTo:119=119E moveTo:3=3 moveTo:500=119E first=0B"_s;
}

void PoemListTest::movement()
{
    QFETCH(int, rows);
    QFETCH(QString, script);

    QSignalSpy stateChanged(m_list.get(), &store::PoemList::stateChanged);
    QSignalSpy currentChanged(m_list.get(), &store::PoemList::currentChanged);
    QSignalSpy appended(m_list.get(), &store::PoemList::rowsAppended);

    m_list->setQuery({statementFor(rows)});
    m_list->open();
    QCOMPARE(stateChanged.size(), 1);
    // Only the first batch is read, yet the count is the engine's.
    const int firstBatch = qMin(rows, store::PoemList::batchSize);
    QCOMPARE(m_list->rowCount(), firstBatch);
    QCOMPARE(m_list->poemCount(), qint64(rows));
    QCOMPARE(m_list->rowCount(), firstBatch);

    for (const QString &step : script.split(u' ')) {
        const QStringList parts = step.split(u'=');
        QCOMPARE(parts.size(), 2);
        const QStringList repeated = parts[0].split(u'*');
        const int times = repeated.size() > 1 ? repeated[1].toInt() : 1;
        for (int i = 0; i < times && repeated[0] != u"open"_s; ++i) {
            const Position before = positionOf(*m_list);
            currentChanged.clear();
            const bool noOp = (repeated[0] == u"next"_s && before.eof) ||
                              (repeated[0] == u"prior"_s && before.bof) ||
                              repeated[0] == u"moveTo:"_s + QString::number(before.row);
            QVERIFY2(runStep(repeated[0]), qPrintable(step));
            const Position after = positionOf(*m_list);
            if (noOp)
                QVERIFY2(after == before && currentChanged.isEmpty(), qPrintable(step));
            if (after != before)
                QVERIFY2(!currentChanged.isEmpty(), qPrintable(step));
        }
        const Position position = positionOf(*m_list);
        QCOMPARE(position, parsePosition(parts[1]));
        if (position.row >= 0) {
            // Rows keep the table's order; every field comes from the current row.
            const int row = m_list->currentRow();
            QCOMPARE(m_list->id(row), qint64(position.row + 1));
            QCOMPARE(m_list->title(row), u"VERS "_s + QString::number(position.row + 1));
            QVERIFY(m_list->text(row).endsWith(u"Szöveg "_s + QString::number(position.row + 1)));
        } else {
            QCOMPARE(m_list->currentRow(), -1);
        }
    }
    QCOMPARE(stateChanged.size(), 1);

    // Later rows arrive in whole batches, in order.
    int expectedFirst = firstBatch;
    for (qsizetype i = 0; i < appended.size(); ++i) {
        const int first = appended.at(i).at(0).toInt();
        const int last = appended.at(i).at(1).toInt();
        QCOMPARE(first, expectedFirst);
        if (i + 1 < appended.size())
            QCOMPARE(last - first + 1, store::PoemList::batchSize);
        QVERIFY(last - first + 1 <= store::PoemList::batchSize);
        expectedFirst = last + 1;
    }
    QCOMPARE(m_list->rowCount(), expectedFirst);
    QCOMPARE(m_list->poemCount(), qint64(rows));
}

void PoemListTest::reopeningStartsOnFirstRow()
{
    m_list->setQuery({statementFor(fixtureRows)});
    m_list->open();
    m_list->moveTo(70);
    QCOMPARE(m_list->currentRow(), 70);

    QSignalSpy stateChanged(m_list.get(), &store::PoemList::stateChanged);
    m_list->open();
    QVERIFY(!stateChanged.isEmpty());
    QCOMPARE(positionOf(*m_list), parsePosition(u"0B"_s));
    QCOMPARE(m_list->rowCount(), store::PoemList::batchSize);
    QCOMPARE(storetest::allIds(*m_list).size(), fixtureRows);
}

void PoemListTest::closing()
{
    m_list->setQuery({statementFor(fixtureRows)});
    QCOMPARE(m_list->poemCount(), 0);
    m_list->open();
    m_list->next();
    QCOMPARE(m_list->poemCount(), fixtureRows);

    QSignalSpy stateChanged(m_list.get(), &store::PoemList::stateChanged);
    m_list->close();
    QCOMPARE(stateChanged.size(), 1);
    QVERIFY(!m_list->isOpen());
    QCOMPARE(m_list->currentRow(), -1);
    QCOMPARE(m_list->rowCount(), 0);
    QVERIFY(!m_list->canFetchMore());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_list->title(0));
    QCOMPARE(m_list->poemCount(), 0);

    // Closing a closed list is no error and tells nobody anything new.
    m_list->close();
    QCOMPARE(stateChanged.size(), 1);
    QCOMPARE(m_list->query().sql, statementFor(fixtureRows));
}

// Titles and dates of every length, multi-byte letters, empty and NULL values, over several
// batches: each row gives back exactly what is stored.
void PoemListTest::rowsAcrossBatches()
{
    std::vector<testsupport::FixtureRow> rows;
    for (int i = 1; i <= 2 * store::PoemList::batchSize + 7; ++i) {
        const QString n = QString::number(i);
        testsupport::FixtureRow row{i * 3, QString(i % 6, u'Ő') + u"CÍM "_s + n,
                                    u"Kőrisvár, 18"_s + n, u"VERS"_s};
        if (i % 7 == 0)
            row.title.reset();
        if (i % 11 == 0)
            row.date = QString();
        if (i == store::PoemList::batchSize)
            row.title = QString(400, u'ű');
        rows.push_back(row);
    }
    const QString path = m_dir.filePath(u"batches.db"_s);
    const QString error = testsupport::writeAnthologyFile(path, rows);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    store::Connection connection;
    connection.open(QFile::encodeName(path).constData());
    store::PoemList list;
    list.setConnection(&connection);
    list.setQuery({u"Select * from tbl_Data"_s});
    list.open();
    QCOMPARE(storetest::allIds(list).size(), qsizetype(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        QCOMPARE(list.id(i), rows[size_t(i)].id);
        QCOMPARE(list.title(i), rows[size_t(i)].title.value_or(QString()));
        QCOMPARE(list.date(i), rows[size_t(i)].date.value_or(QString()));
    }
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.title(int(rows.size())));
    list.close();
}

// A read that fails in the second batch ends the list there; the first batch stays whole.
void PoemListTest::failedReadKeepsEarlierRows()
{
    // abs() of the smallest integer is an engine error, met only when row 75 is stepped on.
    m_list->setQuery({u"Select * from tbl_Data where "
                      "abs(case when AZ = 75 then -9223372036854775807 - 1 else AZ end) > 0"_s});
    m_list->open();
    QCOMPARE(m_list->rowCount(), store::PoemList::batchSize);
    QVERIFY(m_list->canFetchMore());

    // The failure reaches the caller, which reports it; the rows read before it stay.
    QVERIFY_THROWS_EXCEPTION(store::EngineError, m_list->fetchMore());
    QVERIFY(!m_list->canFetchMore());
    QCOMPARE(m_list->rowCount(), store::PoemList::batchSize);
    const int lastRow = store::PoemList::batchSize - 1;
    QCOMPARE(m_list->id(lastRow), qint64(store::PoemList::batchSize));
    QCOMPARE(m_list->title(lastRow), u"VERS "_s + QString::number(store::PoemList::batchSize));

    m_list->last();
    QCOMPARE(positionOf(*m_list), parsePosition(QString::number(lastRow) + u"E"_s));
    QCOMPARE(m_list->date(m_list->currentRow()),
             u"Pest, 1900. május "_s + QString::number(store::PoemList::batchSize) + u'.');
}

QTEST_GUILESS_MAIN(PoemListTest)

#include "poemlist_test.moc"
