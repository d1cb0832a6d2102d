#include "anthologyfacts.h"

#include "tests/support/storedrows.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Expectation
{
    QString fact;
    QString value;
};

// The figures every 761-row anthology file meets, the shipped one first of all.
const QList<Expectation> &expectations()
{
    static const QList<Expectation> table = {
        {u"file size"_s, u"1396736"_s},
        {u"header string"_s, QString::fromLatin1(QByteArray("SQLite format 3\0", 16).toHex())},
        {u"page size"_s, u"4096"_s},
        {u"format versions"_s, u"1/1"_s},
        {u"reserved bytes"_s, u"0"_s},
        {u"payload fractions"_s, u"64/32/32"_s},
        {u"header page count"_s, u"341"_s},
        {u"freelist"_s, u"0/0"_s},
        {u"schema format"_s, u"4"_s},
        {u"default cache size"_s, u"0"_s},
        {u"vacuum modes"_s, u"0/0"_s},
        {u"text encoding"_s, u"1"_s},
        {u"user version"_s, u"0"_s},
        {u"application id"_s, u"0"_s},
        {u"schema objects"_s, u"table sqlite_sequence, table tbl_Data"_s},
        {u"tbl_Data columns"_s, u"CIM VARCHAR(400) | VERS TEXT | DATUM CHAR(150) | FOTO BLOB | "
                                u"AZ INTEGER PRIMARY KEY AUTOINCREMENT"_s},
        {u"sqlite_sequence"_s, u"tbl_Data=3177"_s},
        {u"rows"_s, u"761"_s},
        {u"AZ range"_s, u"2409..3177"_s},
        {u"AZ gaps"_s, u"1,2,2,3"_s},
        {u"FOTO NULL"_s, u"761"_s},
        {u"texts NULL or empty"_s, u"0"_s},
        {u"year decreases"_s, u"2"_s},
        {u"texts with leading or trailing white space"_s, u"0"_s},
        {u"title length min/median/max"_s, u"2/16/41"_s},
        {u"titles over seven words"_s, u"0"_s},
        {u"titles not in capitals"_s, u"1"_s},
        {u"small letters in titles"_s, u"1"_s},
        {u"titles with Ő and Ű"_s, u"yes"_s},
        {u"distinct titles"_s, u"751"_s},
        {u"shared titles"_s, u"9 titles on 19 rows"_s},
        {u"shared titles by dates"_s, u"8 all differ, 1 all equal"_s},
        {u"text length min/median/max"_s, u"75/807/91834"_s},
        {u"text lines min/median/max"_s, u"5/31/3092"_s},
        {u"lines of the longest text"_s, u"3092"_s},
        {u"longest line"_s, u"215"_s},
        {u"texts over 32767/65535"_s, u"2/1"_s},
        {u"line ends of LF-only texts"_s, u"15,43"_s},
        {u"texts mixing line ends"_s, u"0"_s},
        {u"texts ending with a line end"_s, u"0"_s},
        {u"texts opening with title and empty line"_s, u"690"_s},
        {u"first lines differing from title"_s,
         u"71 rows, 70 in capitals, 70 before an empty line"_s},
        {u"runs of two/more empty lines"_s, u"23/0"_s},
        {u"distinct texts"_s, u"761"_s},
        {u"date length min/median/max"_s, u"8/24/58"_s},
        {u"distinct dates"_s, u"249"_s},
        {u"rows of the most frequent date"_s, u"54"_s},
        {u"form PLACE, YEAR. MONTH"_s, u"341"_s},
        {u"form PLACE, YEAR. MONTH-MONTH"_s, u"82"_s},
        {u"form PLACE, YEAR. MONTH DAY."_s, u"75"_s},
        {u"form PLACE, YEAR. MONTH DAY. QUALIFIER"_s, u"68"_s},
        {u"form PLACE, YEAR. MONTH DAY-DAY."_s, u"67"_s},
        {u"form PLACE, YEAR. MONTH DAY. - MONTH DAY. QUALIFIER"_s, u"27"_s},
        {u"form the same, months abbreviated"_s, u"27"_s},
        {u"form PLACE, YEAR. MONTH DAY-DAY. QUALIFIER"_s, u"18"_s},
        {u"form PLACE, YEAR. MONTH QUALIFIER"_s, u"15"_s},
        {u"form PLACE, YEAR. MONTH DAY. - MONTH DAY."_s, u"8"_s},
        {u"form PLACE, YEAR."_s, u"7"_s},
        {u"form PLACE, YEAR. MONTH DAY-e QUALIFIER"_s, u"7"_s},
        {u"form PLACE, YEAR. SEASON"_s, u"6"_s},
        {u"form PLACE, YEAR. QUALIFIER - MONTH DAY."_s, u"4"_s},
        {u"form irregular"_s, u"9"_s},
        {u"qualifying words in use"_s, u"9"_s},
        {u"places besides ?"_s, u"69"_s},
        {u"rows with place ?, in the PLACE, YEAR. form"_s, u"4, 4"_s},
        {u"multi-word/hyphenated places"_s, u"1/1"_s},
        {u"rows at the most frequent place"_s, u"361"_s},
        {u"places with ő or ű"_s, u"yes"_s},
        {u"count of „ in CIM/VERS/DATUM"_s, u"0/778/0"_s},
        {u"count of ” in CIM/VERS/DATUM"_s, u"0/778/0"_s},
        {u"count of ’ in CIM/VERS/DATUM"_s, u"1/304/0"_s},
        {u"count of ‘ in CIM/VERS/DATUM"_s, u"0/31/0"_s},
        {u"count of « in CIM/VERS/DATUM"_s, u"0/1/0"_s},
        {u"count of » in CIM/VERS/DATUM"_s, u"0/1/0"_s},
        {u"count of § in CIM/VERS/DATUM"_s, u"0/4/0"_s},
        {u"count of † in CIM/VERS/DATUM"_s, u"0/1/0"_s},
        {u"count of … in CIM/VERS/DATUM"_s, u"0/1/0"_s},
        {u"count of ë in CIM/VERS/DATUM"_s, u"0/1/0"_s},
        {u"count of ... in CIM/VERS/DATUM"_s, u"300/1846/0"_s},
        {u"count of .... in CIM/VERS/DATUM"_s, u"0/0/0"_s},
        {u"count of \" in CIM/VERS/DATUM"_s, u"0/0/0"_s},
        {u"count of ' in CIM/VERS/DATUM"_s, u"0/0/0"_s},
        {u"count of \u2013 in CIM/VERS/DATUM"_s, u"0/0/0"_s},
        {u"count of \u2014 in CIM/VERS/DATUM"_s, u"0/0/0"_s},
        {u"texts not precomposed"_s, u"0"_s},
        {u"letters outside Hungarian"_s, u"U+00eb×1"_s},
        {u"unexpected characters"_s, QString()},
    };
    return table;
}

QStringList mismatches(const AnthologyFacts &facts)
{
    QStringList out;
    for (const Expectation &e : expectations()) {
        if (facts.value(e.fact) != e.value)
            out.append(e.fact + u": "_s + facts.value(e.fact, u"(missing)"_s) + u" instead of "_s +
                       e.value);
    }
    return out;
}

// The rows of a file as comparable text, in AZ order.
QStringList rowsOf(const AnthologyFile &file)
{
    QStringList rows;
    for (const StoredPoem &poem : file.poems)
        rows.append(QString::number(poem.az) + u'\x1f' + poem.cim + u'\x1f' + poem.vers + u'\x1f' +
                    poem.datum);
    return rows;
}

bool runGenerator(const QStringList &arguments, QString *error)
{
    QProcess generator;
    generator.start(QStringLiteral(MAKEANTHOLOGY_PATH), arguments);
    if (!generator.waitForFinished(120000) || generator.exitStatus() != QProcess::NormalExit ||
        generator.exitCode() != 0) {
        *error = QString::fromLocal8Bit(generator.readAllStandardError()) + generator.errorString();
        return false;
    }
    return true;
}

} // namespace

class AnthologyConformanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shippedFile_data();
    void shippedFile();
    void generatorIsRepeatable();
    void largerFilesKeepTheForm();

private:
    AnthologyFacts m_shipped;
    AnthologyFile m_shippedFile;
};

void AnthologyConformanceTest::initTestCase()
{
    m_shippedFile = readAnthologyFile(testsupport::shippedDatabasePath());
    QVERIFY2(m_shippedFile.error.isEmpty(), qPrintable(m_shippedFile.error));
    m_shipped = measureAnthology(m_shippedFile);
}

void AnthologyConformanceTest::shippedFile_data()
{
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QString>("expected");
    for (const Expectation &e : expectations())
        QTest::newRow(qPrintable(e.fact)) << e.fact << e.value;
}

void AnthologyConformanceTest::shippedFile()
{
    QFETCH(QString, fact);
    QFETCH(QString, expected);
    QVERIFY2(m_shipped.contains(fact), "the fact was not measured");
    QCOMPARE(m_shipped.value(fact), expected);
}

// Two runs write the same rows, the rows of the shipped file, and a file that meets every
// figure on its own.
void AnthologyConformanceTest::generatorIsRepeatable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    const QString first = dir.filePath(u"first.db"_s);
    const QString second = dir.filePath(u"second.db"_s);
    QVERIFY2(runGenerator({first}, &error), qPrintable(error));
    QVERIFY2(runGenerator({second}, &error), qPrintable(error));
    const AnthologyFile a = readAnthologyFile(first);
    const AnthologyFile b = readAnthologyFile(second);
    QVERIFY2(a.error.isEmpty() && b.error.isEmpty(), qPrintable(a.error + b.error));
    QCOMPARE(a.poems.size(), qsizetype(761));
    QVERIFY(rowsOf(a) == rowsOf(b));
    QVERIFY2(rowsOf(a) == rowsOf(m_shippedFile),
             "data/Tarnivel.db is not what the generator writes now");
    const QStringList failed = mismatches(measureAnthology(a));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u"\n"_s)));
}

// A benchmark-sized file keeps the schema and the look of the rows, AZ ascending from 2409.
void AnthologyConformanceTest::largerFilesKeepTheForm()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"larger.db"_s);
    QString error;
    QVERIFY2(runGenerator({path, u"--rows"_s, u"1000"_s}, &error), qPrintable(error));
    const AnthologyFile file = readAnthologyFile(path);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    AnthologyFacts facts;
    measureFile(file, facts);
    QCOMPARE(facts.value(u"rows"_s), u"1000"_s);
    QCOMPARE(file.poems.first().az, qint64(2409));
    for (const QString &fact : {u"tbl_Data columns"_s, u"schema objects"_s, u"freelist"_s})
        QCOMPARE(facts.value(fact), m_shipped.value(fact));
    QCOMPARE(facts.value(u"FOTO NULL"_s), u"1000"_s);
    QCOMPARE(facts.value(u"texts NULL or empty"_s), u"0"_s);
    QCOMPARE(facts.value(u"sqlite_sequence"_s),
             u"tbl_Data="_s + QString::number(file.poems.last().az));
}

QTEST_GUILESS_MAIN(AnthologyConformanceTest)
#include "anthology_conformance_test.moc"
