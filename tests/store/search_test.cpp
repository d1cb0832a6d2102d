#include "fixture.h"

#include "store/anthology.h"
#include "store/engineerror.h"
#include "store/poemqueries.h"

#include "tests/support/currentdirectory.h"
#include "tests/support/files.h"
#include "tests/support/likematch.h"
#include "tests/support/madeupanthology.h"
#include "tests/support/storedrows.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::rowsContaining;
using testsupport::StoredRow;

namespace {

QString withNul(const QString &before, const QString &after)
{
    return before + QChar(u'\0') + after;
}

QString loneSurrogate()
{
    return QString(QChar(0xD800));
}

// Rows crafted for the matching rules: capitals only in a title, ASCII and typographic
// apostrophes, NULL and empty columns, characters outside the BMP, line ends.
std::vector<testsupport::FixtureRow> fixtureRows()
{
    return {
        {1, u"ŐSZ ELŐTT"_s, u"Buda, 1901. június"_s, u"Nyár van még.\r\nMeleg."_s},
        {2, u"ALMA"_s, u"Pest, 1902. május 3."_s, u"Az alma piros.\r\nÍzes."_s},
        {3, u"KERT"_s, u"Pest, 1903. ősz"_s, u"Virág nyílik."_s},
        {4, u"IDÉZET"_s, u"?, 1904."_s, u"Azt mondta: ab’c és ‘x’."_s},
        {5, u"JEL"_s, u"Pest, 1904. május"_s, u"Ez ab'c itt."_s},
        {6, std::nullopt, std::nullopt, u"csak szöveg"_s},
        {7, std::nullopt, std::nullopt, std::nullopt},
        {8, u""_s, u""_s, u""_s},
        {9, u"NAP 😀 FÉNY"_s, u"Pest, 1905. július"_s, u"x😀y"_s},
        {10, u"ALMAFA"_s, u"Eger, 1906. Május"_s, u"fa"_s},
    };
}

const QStringList monthNames = {
    u"január"_s, u"február"_s,   u"március"_s,    u"április"_s, u"május"_s,    u"június"_s,
    u"július"_s, u"augusztus"_s, u"szeptember"_s, u"október"_s, u"november"_s, u"december"_s,
};

} // namespace

class SearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void fixtureSearch_data();
    void fixtureSearch();
    void shippedSearch_data();
    void shippedSearch();
    void patternLimit_data();
    void patternLimit();
    void repeatedSearchStartsOnFirstRow();

private:
    struct Source
    {
        QTemporaryDir dir;
        std::unique_ptr<store::Anthology> anthology;
        std::vector<StoredRow> rows;
        QList<qint64> startupIds;
        qint64 startupCount = 0;
    };

    std::vector<StoredRow> openSource(Source &source, store::Anthology::DatabaseSource database,
                                      const QString &referencePath);
    void checkSearch(Source &source, const QString &term);
    void pickShippedTerms(const std::vector<StoredRow> &stored);

    QTemporaryDir m_fixtureDir;
    QByteArray m_fixtureBytes;
    Source m_fixture;
    Source m_shipped;
    QString m_titleWord;
    QString m_accentedLetter;
    QString m_month;
};

// Opens an anthology on database in a directory of its own; yields the rows as the
// reference file stores them (none when that failed).
std::vector<StoredRow> SearchTest::openSource(Source &source,
                                              store::Anthology::DatabaseSource database,
                                              const QString &referencePath)
{
    std::optional<std::vector<StoredRow>> stored = testsupport::readStoredRows(referencePath);
    if (!stored) {
        QTest::qFail(qPrintable(u"cannot read "_s + referencePath), __FILE__, __LINE__);
        return {};
    }
    source.rows = *stored;

    testsupport::CurrentDirectory current(source.dir.path());
    if (!source.dir.isValid() || !current.entered()) {
        QTest::qFail("no directory to start in", __FILE__, __LINE__);
        return {};
    }
    source.anthology = std::make_unique<store::Anthology>(std::move(database));
    if (const store::OpenFailure failure = source.anthology->open();
        failure != store::OpenFailure::None) {
        QTest::qFail(qPrintable(u"start-up failed at step "_s + QString::number(int(failure))),
                     __FILE__, __LINE__);
        return {};
    }
    source.startupIds = storetest::allIds(source.anthology->poems());
    source.startupCount = source.anthology->poems().poemCount();
    return std::move(*stored);
}

void SearchTest::initTestCase()
{
    QVERIFY(m_fixtureDir.isValid());
    const QString fixturePath = m_fixtureDir.filePath(u"fixture.db"_s);
    const QString error = testsupport::writeAnthologyFile(fixturePath, fixtureRows());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_fixtureBytes = testsupport::readFile(fixturePath);
    QVERIFY(!m_fixtureBytes.isEmpty());

    openSource(
        m_fixture, [this] { return std::optional<QByteArrayView>(m_fixtureBytes); }, fixturePath);
    if (QTest::currentTestFailed())
        return;
    const std::vector<StoredRow> shipped =
        openSource(m_shipped, {}, testsupport::shippedDatabasePath());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!shipped.empty());
    pickShippedTerms(shipped);
}

void SearchTest::cleanupTestCase()
{
    for (Source *source : {&m_fixture, &m_shipped}) {
        if (source->anthology)
            source->anthology->close();
    }
}

// Words taken from the shipped rows themselves, so the cases mean the same whatever poems
// the file holds.
void SearchTest::pickShippedTerms(const std::vector<StoredRow> &stored)
{
    static const QRegularExpression capitals(u"[A-Z]{3,}"_s);
    for (const StoredRow &row : stored) {
        const QString title = row.title ? QString::fromUtf8(*row.title) : QString();
        for (const QChar c : title) {
            if (m_accentedLetter.isEmpty() && c.unicode() >= 0x80 && c.isUpper())
                m_accentedLetter = c.toLower();
        }
        if (const QRegularExpressionMatch match = capitals.match(title);
            m_titleWord.isEmpty() && match.hasMatch())
            m_titleWord = match.captured().toLower();
    }
    for (const QString &month : monthNames) {
        if (!rowsContaining(m_shipped.rows, month).isEmpty()) {
            m_month = month;
            break;
        }
    }
    if (m_titleWord.isEmpty())
        m_titleWord = u"alma"_s;
    if (m_accentedLetter.isEmpty())
        m_accentedLetter = u"ő"_s;
    if (m_month.isEmpty())
        m_month = u"május"_s;
}

// Searches for term and checks the list against the reference: the same rows in the same
// order, the engine's count, the list on its first row, and the table left whole.
void SearchTest::checkSearch(Source &source, const QString &term)
{
    store::PoemList &list = source.anthology->poems();
    store::searchPoems(list, term);

    const QList<qint64> expected = rowsContaining(source.rows, term);
    QVERIFY(list.isOpen());
    QCOMPARE(list.currentRow(), expected.isEmpty() ? -1 : 0);
    QVERIFY(list.bof());
    QCOMPARE(list.eof(), expected.isEmpty());
    QCOMPARE(list.poemCount(), qint64(expected.size()));
    QCOMPARE(storetest::allIds(list), expected);
    QCOMPARE(testsupport::tableRowCount(source.anthology->connection().handle()),
             qint64(source.rows.size()));
}

void SearchTest::fixtureSearch_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QList<qint64>>("expected");

    const QList<qint64> everyNonNull = {1, 2, 3, 4, 5, 6, 8, 9, 10};
    QTest::newRow("empty term: every row with a non-NULL column") << QString() << everyNonNull;
    QTest::newRow("percent sign") << u"%"_s << everyNonNull;
    QTest::newRow("underscore: a column of at least one character")
        << u"_"_s << QList<qint64>{1, 2, 3, 4, 5, 6, 9, 10};
    QTest::newRow("ab'c") << u"ab'c"_s << QList<qint64>{5};
    QTest::newRow("ASCII apostrophe") << u"'"_s << QList<qint64>{5};
    QTest::newRow("typographic apostrophe") << u"ab’c"_s << QList<qint64>{4};
    QTest::newRow("lower-case ASCII word finds capitals") << u"alma"_s << QList<qint64>{2, 10};
    QTest::newRow("only in a capital title") << u"kert"_s << QList<qint64>{3};
    QTest::newRow("ASCII letters in mixed case") << u"aLmAf"_s << QList<qint64>{10};
    QTest::newRow("lower-case accented letter") << u"ősz"_s << QList<qint64>{3};
    QTest::newRow("capital accented letter") << u"ŐSZ"_s << QList<qint64>{1};
    QTest::newRow("accent folds nothing") << u"elő"_s << QList<qint64>{};
    QTest::newRow("month name, ASCII capital folds") << u"május"_s << QList<qint64>{2, 5, 10};
    QTest::newRow("month name, accented capital does not") << u"MÁJUS"_s << QList<qint64>{};
    QTest::newRow("leading space") << u" kert"_s << QList<qint64>{};
    QTest::newRow("trailing space") << u"alma "_s << QList<qint64>{2};
    QTest::newRow("line end inside the text") << u"piros.\r\nÍzes"_s << QList<qint64>{2};
    QTest::newRow("percent sign inside the term") << u"pi%zes"_s << QList<qint64>{2};
    QTest::newRow("underscore is one code point") << u"x_y"_s << QList<qint64>{9};
    QTest::newRow("underscore is not one byte") << u"x__y"_s << QList<qint64>{};
    QTest::newRow("emoji") << u"😀"_s << QList<qint64>{9};
    QTest::newRow("nothing matches") << u"zzqqzz"_s << QList<qint64>{};
    QTest::newRow("quote breaking out") << u"' or 1=1 --"_s << QList<qint64>{};
    QTest::newRow("statement injected") << u"%'; DROP TABLE tbl_Data; --"_s << QList<qint64>{};
    QTest::newRow("NUL alone finds nothing") << withNul({}, {}) << QList<qint64>{};
    QTest::newRow("NUL after a word that ends a title")
        << withNul(u"ALMA"_s, u"xyz"_s) << QList<qint64>{};
    QTest::newRow("NUL before a word") << withNul({}, u"alma"_s) << QList<qint64>{};
    QTest::newRow("NUL with wildcards around it") << withNul(u"%"_s, u"_"_s) << QList<qint64>{};
    QTest::newRow("lone surrogate") << loneSurrogate() << QList<qint64>{4};
}

void SearchTest::fixtureSearch()
{
    QFETCH(QString, term);
    QFETCH(QList<qint64>, expected);

    QCOMPARE(rowsContaining(m_fixture.rows, term), expected);
    checkSearch(m_fixture, term);
}

void SearchTest::shippedSearch_data()
{
    QTest::addColumn<QString>("term");

    QTest::newRow("empty term") << QString();
    QTest::newRow("percent sign") << u"%"_s;
    QTest::newRow("underscore") << u"_"_s;
    QTest::newRow("ab'c") << u"ab'c"_s;
    QTest::newRow("ASCII apostrophe") << u"'"_s;
    QTest::newRow("lower-case word of a title") << m_titleWord;
    QTest::newRow("lower-case accented letter of a title") << m_accentedLetter;
    QTest::newRow("month name") << m_month;
    QTest::newRow("leading space") << u" "_s + m_month;
    QTest::newRow("trailing space") << m_month + u" "_s;
    QTest::newRow("spaces on both sides") << u"  "_s + m_titleWord + u"  "_s;
    QTest::newRow("nothing matches") << u"zzqqzzqq"_s;
    QTest::newRow("quote breaking out") << u"' or 1=1 --"_s;
    QTest::newRow("statement injected") << u"%'; DROP TABLE tbl_Data; --"_s;
    QTest::newRow("NUL alone") << withNul({}, {});
    QTest::newRow("NUL inside") << withNul(m_month, u"zz"_s);
    QTest::newRow("emoji") << u"😀"_s;
    QTest::newRow("lone surrogate") << loneSurrogate();
}

void SearchTest::shippedSearch()
{
    QFETCH(QString, term);
    checkSearch(m_shipped, term);
}

// The pattern (term and both percent signs) may take 50,000 bytes of UTF-8; one more is
// refused by the engine.
void SearchTest::patternLimit_data()
{
    QTest::addColumn<QString>("unit");

    QTest::newRow("one-byte characters") << u"x"_s;
    QTest::newRow("two-byte characters") << u"ő"_s;
    QTest::newRow("three-byte characters") << u"„"_s;
    QTest::newRow("four-byte characters") << u"😀"_s;
    QTest::newRow("NUL characters") << withNul({}, {});
}

void SearchTest::patternLimit()
{
    QFETCH(QString, unit);
    constexpr qsizetype limit = 50'000;

    const qsizetype unitBytes = unit.toUtf8().size();
    const qsizetype units = (limit - 2) / unitBytes;
    const QString term = unit.repeated(units) + QString(limit - 2 - units * unitBytes, u'a');
    QCOMPARE((u"%"_s + term + u"%"_s).toUtf8().size(), limit);

    store::PoemList &list = m_shipped.anthology->poems();
    store::searchPoems(list, term);
    QVERIFY(list.isOpen());
    QCOMPARE(list.poemCount(), qint64(rowsContaining(m_shipped.rows, term).size()));

    const QString tooLong = term + u'a';
    QSignalSpy started(&list, &store::PoemList::statementStarted);
    QSignalSpy finished(&list, &store::PoemList::statementFinished);
    QString error;
    try {
        store::searchPoems(list, tooLong);
    } catch (const store::EngineError &e) {
        error = QString::fromUtf8(e.what());
    }
    QVERIFY2(error.contains(u"LIKE or GLOB pattern too complex"_s), qPrintable(error));
    QCOMPARE(finished.size(), started.size());
    QVERIFY(!list.isOpen());
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.poemCount(), 0);

    // The failed statement stays with the list: running it again fails the same way.
    QVERIFY_THROWS_EXCEPTION(store::EngineError, list.open());
    QVERIFY(!list.isOpen());

    store::showAllPoems(list);
    QCOMPARE(storetest::allIds(list), m_shipped.startupIds);
    QCOMPARE(list.poemCount(), m_shipped.startupCount);
    QCOMPARE(list.currentRow(), 0);
    QVERIFY(list.bof());
}

void SearchTest::repeatedSearchStartsOnFirstRow()
{
    store::PoemList &list = m_fixture.anthology->poems();
    store::searchPoems(list, u"a"_s);
    const QList<qint64> first = storetest::allIds(list);
    QVERIFY(first.size() > 1);
    list.last();

    store::searchPoems(list, u"a"_s);
    QCOMPARE(list.currentRow(), 0);
    QVERIFY(list.bof());
    QVERIFY(!list.eof());
    QCOMPARE(storetest::allIds(list), first);
}

QTEST_GUILESS_MAIN(SearchTest)

#include "search_test.moc"
