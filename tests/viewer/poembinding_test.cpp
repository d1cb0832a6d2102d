#include "viewerfixture.h"

#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include "store/engineerror.h"
#include "store/poemqueries.h"
#include "tests/support/madeupanthology.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testsupport::FixtureRow;
using viewertest::controls;

namespace {

QStringList shownLines(const QPlainTextEdit *memo)
{
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

void click(TForm2 &viewer, DBNavigator::Button which)
{
    QTest::mouseClick(controls(viewer).DBNavigator1->button(which), Qt::LeftButton);
}

// A poem of the given number of lines, each ending in CR LF but the last, about perLine
// characters to a line.
QString poemOfLines(int lines, int perLine)
{
    QStringList text;
    for (int i = 1; i <= lines; ++i) {
        const QString line = u"%1. sor: fúj a szél"_s.arg(i);
        text.append(line.leftJustified(perLine, u'.'));
    }
    return text.join(u"\r\n"_s);
}

} // namespace

class PoemBindingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsCurrentRow_data();
    void showsCurrentRow();
    void lineEnds_data();
    void lineEnds();
    void longestPoemWholeAndScrollable();
    void closedListEmptiesAll();
    void followsWhileHidden();
    void flagOnlyMoveKeepsReadersPlace();
};

void PoemBindingTest::showsCurrentRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("shownId"); // 0: nothing shown

    QTest::newRow("no rows") << 0 << u""_s << 0;
    QTest::newRow("no rows, after moves") << 0 << u"nlpf"_s << 0;
    QTest::newRow("one row") << 1 << u""_s << 1;
    QTest::newRow("one row, after next") << 1 << u"n"_s << 1;
    QTest::newRow("many rows") << 7 << u""_s << 1;
    QTest::newRow("many rows, next twice") << 7 << u"nn"_s << 3;
    QTest::newRow("many rows, last") << 7 << u"l"_s << 7;
    QTest::newRow("many rows, last then prior") << 7 << u"lp"_s << 6;
}

void PoemBindingTest::showsCurrentRow()
{
    QFETCH(int, rows);
    QFETCH(QString, moves);
    QFETCH(int, shownId);

    const std::vector<FixtureRow> fixture = testsupport::numberedRows(rows);
    viewertest::FixtureAnthology anthology(fixture);
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    const QString buttons = u"fpnl"_s;
    for (const QChar move : moves)
        click(viewer, DBNavigator::Button(buttons.indexOf(move)));

    // A screen reader, on the text box, finds the title and date of the poem it holds.
    QAccessibleInterface *textBox = QAccessible::queryAccessibleInterface(controls(viewer).Memo1);
    QVERIFY(textBox);
    if (shownId == 0) {
        QVERIFY(controls(viewer).Label1->text().isEmpty());
        QVERIFY(controls(viewer).Label2->text().isEmpty());
        QVERIFY(controls(viewer).Memo1->toPlainText().isEmpty());
        QCOMPARE(textBox->text(QAccessible::Description), QString());
        return;
    }
    const FixtureRow &row = fixture.at(size_t(shownId - 1));
    QCOMPARE(textBox->text(QAccessible::Description), *row.title + u", "_s + *row.date);
    QCOMPARE(controls(viewer).Label1->text(), *row.title);
    QCOMPARE(controls(viewer).Label2->text(), *row.date);
    QCOMPARE(shownLines(controls(viewer).Memo1), row.text->split(u"\r\n"_s));
}

void PoemBindingTest::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF") << u"Egy\r\nKettő"_s << QStringList{u"Egy"_s, u"Kettő"_s};
    QTest::newRow("empty line between stanzas")
        << u"Egy\r\n\r\nKettő"_s << QStringList{u"Egy"_s, u""_s, u"Kettő"_s};
    QTest::newRow("CR LF at the end") << u"Egy\r\n"_s << QStringList{u"Egy"_s, u""_s};
    QTest::newRow("LF only") << u"Egy\nKettő\n\nHárom"_s
                             << QStringList{u"Egy"_s, u"Kettő"_s, u""_s, u"Három"_s};
    QTest::newRow("one line") << u"Csak egy sor"_s << QStringList{u"Csak egy sor"_s};
}

// Each CR LF is exactly one line break; a text with LF alone reaches the box unchanged.
void PoemBindingTest::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    viewertest::FixtureAnthology anthology({{1, u"Cím"_s, u"Pest"_s, text}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    QCOMPARE(shownLines(controls(viewer).Memo1), lines);
    if (!text.contains(u'\r'))
        QCOMPARE(controls(viewer).Memo1->toPlainText(), text);
}

void PoemBindingTest::longestPoemWholeAndScrollable()
{
    const QString longest = poemOfLines(3092, 28);
    QVERIFY(longest.size() > 91'000 && longest.size() < 93'000);
    viewertest::FixtureAnthology anthology({{1, u"Rövid"_s, u"Pest"_s, u"Egy sor"_s},
                                            {2, u"A leghosszabb"_s, u"Pest"_s, longest},
                                            {3, u"Utána"_s, u"Buda"_s, u"Még egy"_s}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    click(viewer, DBNavigator::Next);

    QPlainTextEdit *memo = controls(viewer).Memo1;
    QCOMPARE(memo->blockCount(), 3092);
    QCOMPARE(memo->toPlainText(), QString(longest).replace(u"\r\n"_s, u"\n"_s));
    QCOMPARE(memo->cursorForPosition(QPoint(10, 4)).blockNumber(), 0);

    QScrollBar *bar = memo->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const QPoint bottom(10, memo->viewport()->height() - 4);
    QCOMPARE(memo->cursorForPosition(bottom).blockNumber(), 3091);
    QVERIFY(memo->cursorForPosition(bottom).block().text().startsWith(u"3092. sor"_s));
}

void PoemBindingTest::closedListEmptiesAll()
{
    viewertest::FixtureAnthology anthology(testsupport::numberedRows(3));
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    store::PoemList &list = anthology.poems();
    TForm2 viewer(list);
    QCOMPARE(controls(viewer).Label1->text(), u"VERS 1"_s);

    list.close();
    QVERIFY(controls(viewer).Label1->text().isEmpty());
    QVERIFY(controls(viewer).Label2->text().isEmpty());
    QVERIFY(controls(viewer).Memo1->toPlainText().isEmpty());
    QVERIFY(controls(viewer).Memo1->accessibleDescription().isEmpty());
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"0000"_s);

    store::showAllPoems(list);
    QCOMPARE(controls(viewer).Label1->text(), u"VERS 1"_s);
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"0011"_s);

    // A statement that fails leaves the list closed, and the viewer empty.
    list.setQuery({u"SELECT CIM, DATUM, AZ FROM nincs_ilyen_tabla"_s});
    QVERIFY_THROWS_EXCEPTION(store::EngineError, list.open());
    QVERIFY(controls(viewer).Label1->text().isEmpty());
    QVERIFY(controls(viewer).Memo1->toPlainText().isEmpty());
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"0000"_s);
}

// The viewer that was never shown, or was closed, already shows the result of a new search.
void PoemBindingTest::followsWhileHidden()
{
    viewertest::FixtureAnthology anthology(testsupport::numberedRows(12));
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    store::PoemList &list = anthology.poems();
    TForm2 viewer(list);
    QVERIFY(!viewer.isVisible());

    store::searchPoems(list, u"VERS 11"_s);
    QCOMPARE(controls(viewer).Label1->text(), u"VERS 11"_s);
    QCOMPARE(controls(viewer).Label2->text(), u"Pest, 1900. május 11."_s);
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"0011"_s);

    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(controls(viewer).Label1->text(), u"VERS 11"_s);
    viewer.close();

    store::searchPoems(list, u"semmi ilyen nincs"_s);
    QVERIFY(controls(viewer).Label1->text().isEmpty());
    QVERIFY(controls(viewer).Memo1->toPlainText().isEmpty());
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"0000"_s);
}

// Prior on the first row only sets at-start: the text stays where the reader had scrolled it.
void PoemBindingTest::flagOnlyMoveKeepsReadersPlace()
{
    viewertest::FixtureAnthology anthology({{1, u"Első"_s, u"Pest"_s, poemOfLines(200, 20)},
                                            {2, u"Második"_s, u"Buda"_s, poemOfLines(150, 20)}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    click(viewer, DBNavigator::Next);
    click(viewer, DBNavigator::Prior);
    QCOMPARE(controls(viewer).Label1->text(), u"Első"_s);
    QScrollBar *bar = controls(viewer).Memo1->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    QVERIFY(place > 0);

    click(viewer, DBNavigator::Prior);
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"0011"_s);
    QCOMPARE(bar->value(), place);

    click(viewer, DBNavigator::Next);
    QCOMPARE(controls(viewer).Label1->text(), u"Második"_s);
    QCOMPARE(controls(viewer).Memo1->blockCount(), 150);
    QCOMPARE(bar->value(), 0);
}

QTEST_MAIN(PoemBindingTest)
#include "poembinding_test.moc"
