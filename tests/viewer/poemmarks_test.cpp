#include "viewerfixture.h"

#include "ui/viewer/markcolours.h"
#include "ui/viewer/markedlabel.h"
#include "ui/viewer/tform2.h"

#include "platform/look/designfont.h"
#include "platform/look/readablecolour.h"
#include "store/poemlist.h"
#include "store/poemqueries.h"

#include "tests/support/darkpalette.h"
#include "tests/support/likematch.h"
#include "tests/support/madeupanthology.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;
using testsupport::FixtureRow;
using viewertest::controls;

namespace {

// The search's own rule, the engine's LIKE without wildcards: which characters of text lie in
// some occurrence of term.
QList<bool> referenceMarks(const QString &text, const QString &term)
{
    QList<bool> marked(text.size(), false);
    if (term.isEmpty() || term.contains(u'%') || term.contains(u'_'))
        return marked;
    const testsupport::CodePoints pattern = testsupport::codePoints(term);
    for (qsizetype at = 0; at + term.size() <= text.size(); ++at) {
        const QStringView slice = QStringView(text).mid(at, term.size());
        if (!testsupport::likeMatches(pattern, testsupport::codePoints(slice)))
            continue;
        for (qsizetype i = 0; i < term.size(); ++i)
            marked[at + i] = true;
    }
    return marked;
}

QList<bool> labelMarks(const QLabel *label)
{
    QList<bool> marked(label->text().size(), false);
    const auto *markedLabel = qobject_cast<const MarkedLabel *>(label);
    if (!markedLabel)
        return marked;
    for (const store::TextRange &range : markedLabel->marks())
        for (int i = range.start; i < range.end(); ++i)
            marked[i] = true;
    return marked;
}

// The memo's marks per line of the poem, from the selections it draws.
QList<QList<bool>> memoMarks(const QPlainTextEdit *memo)
{
    QList<QList<bool>> lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines.append(QList<bool>(block.text().size(), false));
    for (const QTextEdit::ExtraSelection &selection : memo->extraSelections()) {
        for (int at = selection.cursor.selectionStart(); at < selection.cursor.selectionEnd();
             ++at) {
            const QTextBlock block = memo->document()->findBlock(at);
            lines[block.blockNumber()][at - block.position()] = true;
        }
    }
    return lines;
}

QList<QList<bool>> referenceLineMarks(const QString &text, const QString &term)
{
    QList<QList<bool>> lines;
    for (const QString &line : text.split(u"\r\n"_s))
        lines.append(referenceMarks(line, term));
    return lines;
}

// The rectangle of the character at position in the memo's viewport.
QRect characterRect(const QPlainTextEdit *memo, int position)
{
    QTextCursor cursor(memo->document());
    cursor.setPosition(position);
    const QRect before = memo->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect after = memo->cursorRect(cursor);
    return QRect(before.topLeft(), QPoint(after.left(), before.bottom()));
}

QString linesOf(int count, const QString &pattern)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(pattern.arg(i));
    return lines.join(u"\r\n"_s);
}

// Of the pixels of image inside area, the share that has exactly the colour.
qreal shareOf(const QImage &image, const QRect &area, const QColor &colour)
{
    int same = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++all;
            same += image.pixelColor(x, y).rgb() == colour.rgb();
        }
    }
    return all ? qreal(same) / all : 0;
}

// The leftmost x at which a row band of the image holds a pixel far from the background.
int inkStart(const QImage &image, int top, int bottom, const QColor &background)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.lightness() - background.lightness()) > 100)
                return x;
        }
    }
    return -1;
}

} // namespace

class PoemMarksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hitsMarkedByTheSearchRule_data();
    void hitsMarkedByTheSearchRule();
    void resetClearsMarks();
    void marksAreDrawingOnly();
    void firstHitScrolledIntoView_data();
    void firstHitScrolledIntoView();
    void longPoemMarkedWhereverScrolled();
    void continuationLinesIndented();
    void marksReadableOnPalette_data();
    void marksReadableOnPalette();
};

void PoemMarksTest::initTestCase()
{
    platform::loadDesignFonts();
}

void PoemMarksTest::hitsMarkedByTheSearchRule_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");

    QTest::newRow("plain word, several times")
        << u"A szél dala"_s << u"Pest, 1843. szeptember"_s
        << u"Fúj a szél, fúj a szél,\r\nszéllel száll a levél"_s << u"szél"_s;
    QTest::newRow("upper-case ASCII finds every case")
        << u"Nap és Hold"_s << u"Szalkszentmárton, 1846. NAPKELTE"_s
        << u"A nap lement,\r\nNAPOM, napom, Napom"_s << u"NAP"_s;
    QTest::newRow("accented capital does not fold")
        << u"Őszi éj"_s << u"Pest, ősz"_s << u"őszi dal, Őszi dal, ŐSZI DAL\r\nősz, Ősz"_s
        << u"Őszi"_s;
    QTest::newRow("accented small letter does not fold")
        << u"Éjjel"_s << u"Debrecen"_s << u"éjjel, Éjjel, ÉJJEL"_s << u"éj"_s;
    QTest::newRow("term in the title only")
        << u"A Tisza"_s << u"Pest, 1847"_s << u"Nyári napnak alkonyúlatánál\r\nmegállék"_s
        << u"tisza"_s;
    QTest::newRow("term in the date only") << u"Egy gondolat"_s << u"Pest, 1846. december"_s
                                           << u"Egy gondolat bánt engemet"_s << u"DECEMBER"_s;
    QTest::newRow("overlapping hits join") << u"aaaa"_s << u"baab"_s << u"aaa, aa, a"_s << u"aa"_s;
    QTest::newRow("term with a space")
        << u"Fa leszek, ha"_s << u"Pest"_s << u"Fa leszek, ha fának\r\nvagy virágnak"_s << u"a l"_s;
    QTest::newRow("term with percent marks nothing")
        << u"A szél dala"_s << u"Pest"_s << u"Fúj a szél"_s << u"sz%l"_s;
    QTest::newRow("term with underscore marks nothing")
        << u"A szél dala"_s << u"Pest"_s << u"Fúj a szél"_s << u"sz_l"_s;
}

// The poem is one the search found; each of its three texts is marked exactly where the
// search's own rule finds the term.
void PoemMarksTest::hitsMarkedByTheSearchRule()
{
    QFETCH(QString, title);
    QFETCH(QString, date);
    QFETCH(QString, text);
    QFETCH(QString, term);

    viewertest::FixtureAnthology anthology(
        {{1, u"Más"_s, u"Sehol"_s, u"Semmi"_s}, {2, title, date, text}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    store::searchPoems(anthology.poems(), term);
    QCOMPARE(anthology.poems().id(anthology.poems().currentRow()), 2);

    QCOMPARE(labelMarks(controls(viewer).Label1), referenceMarks(title, term));
    QCOMPARE(labelMarks(controls(viewer).Label2), referenceMarks(date, term));
    QCOMPARE(memoMarks(controls(viewer).Memo1), referenceLineMarks(text, term));
}

// After a reset, and after a search for nothing, no mark is left.
void PoemMarksTest::resetClearsMarks()
{
    viewertest::FixtureAnthology anthology({{1, u"A szél"_s, u"Pest"_s, u"Fúj a szél"_s}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto *title = qobject_cast<MarkedLabel *>(controls(viewer).Label1);
    QVERIFY(title);

    store::searchPoems(anthology.poems(), u"szél"_s);
    QCOMPARE(title->marks().size(), 1);
    QCOMPARE(controls(viewer).Memo1->extraSelections().size(), 1);
    store::showAllPoems(anthology.poems());
    QVERIFY(title->marks().isEmpty());
    QVERIFY(controls(viewer).Memo1->extraSelections().isEmpty());
    store::searchPoems(anthology.poems(), u"szél"_s);
    store::searchPoems(anthology.poems(), u""_s);
    QCOMPARE(anthology.poems().id(anthology.poems().currentRow()), 1);
    QVERIFY(title->marks().isEmpty());
    QVERIFY(controls(viewer).Memo1->extraSelections().isEmpty());
}

// The marks change nothing a program or a person can take out of the viewer: the texts, the
// text read by assistive technology, the selection and what is copied.
void PoemMarksTest::marksAreDrawingOnly()
{
    const QString text = u"Fúj a szél,\r\nfúj a SZÉL, szél"_s;
    viewertest::FixtureAnthology anthology({{1, u"A szél"_s, u"Pest, szél"_s, text}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QString plain = controls(viewer).Memo1->toPlainText();
    const auto accessibleName = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    const QString titleRead = accessibleName(controls(viewer).Label1);

    store::searchPoems(anthology.poems(), u"szél"_s);
    QVERIFY(!controls(viewer).Memo1->extraSelections().isEmpty());
    QCOMPARE(controls(viewer).Label1->text(), u"A szél"_s);
    QCOMPARE(controls(viewer).Label2->text(), u"Pest, szél"_s);
    QCOMPARE(accessibleName(controls(viewer).Label1), titleRead);
    QCOMPARE(controls(viewer).Memo1->toPlainText(), plain);
    QVERIFY(!controls(viewer).Memo1->textCursor().hasSelection());
    QCOMPARE(controls(viewer).Memo1->textCursor().position(), 0);

    controls(viewer).Memo1->setFocus();
    QTest::keyClick(controls(viewer).Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(controls(viewer).Memo1, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text(), plain);
    QVERIFY(!copied->html().contains(u"background"_s));
}

void PoemMarksTest::firstHitScrolledIntoView_data()
{
    QTest::addColumn<int>("hitLine"); // 1-based line of the poem's first hit
    QTest::addColumn<bool>("shownBeforeSearch");
    QTest::addColumn<bool>("atTop");

    QTest::newRow("hit on the first screen") << 3 << true << true;
    QTest::newRow("hit on the first screen's last line") << 14 << true << true;
    QTest::newRow("hit further down") << 40 << true << false;
    QTest::newRow("hit on the last line") << 60 << true << false;
    QTest::newRow("hit further down, viewer opened after the search") << 40 << false << false;
}

// A poem of 60 lines with a hit on one of them, found after a long poem the reader had
// scrolled: the memo opens at the top when the hit's line is on the first screen, and
// otherwise so that the hit is in view.
void PoemMarksTest::firstHitScrolledIntoView()
{
    QFETCH(int, hitLine);
    QFETCH(bool, shownBeforeSearch);
    QFETCH(bool, atTop);

    QStringList lines = linesOf(60, u"%1. sor: csendes este"_s).split(u"\r\n"_s);
    lines[hitLine - 1] += u" – a pacsirta"_s;
    const QString text = lines.join(u"\r\n"_s);
    viewertest::FixtureAnthology anthology(
        {{1, u"Első"_s, u"Pest"_s, linesOf(80, u"%1. sor"_s)}, {2, u"Hosszú"_s, u"Pest"_s, text}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    if (shownBeforeSearch) {
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // The reader had scrolled the poem before to its end.
        controls(viewer).Memo1->verticalScrollBar()->setValue(
            controls(viewer).Memo1->verticalScrollBar()->maximum());
        QVERIFY(controls(viewer).Memo1->verticalScrollBar()->value() > 0);
    }
    store::searchPoems(anthology.poems(), u"PACSIRTA"_s);
    if (!shownBeforeSearch) {
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    }
    QCoreApplication::processEvents();

    QPlainTextEdit *memo = controls(viewer).Memo1;
    QCOMPARE(memo->extraSelections().size(), 1);
    const int hit = memo->extraSelections().first().cursor.selectionStart();
    QCOMPARE(memo->document()->findBlock(hit).blockNumber(), hitLine - 1);
    QVERIFY2(memo->viewport()->rect().contains(characterRect(memo, hit)),
             qPrintable(u"hit at %1"_s.arg(memo->cursorRect().y())));
    QCOMPARE(memo->verticalScrollBar()->value() == 0, atTop);
}

// Hits on every line of a long poem: wherever the reader scrolls, each hit in view is
// marked, from the first screen to the last.
void PoemMarksTest::longPoemMarkedWhereverScrolled()
{
    const QString text = linesOf(1500, u"%1. sor: a rigó fütyül, a rigó dalol"_s);
    viewertest::FixtureAnthology anthology({{1, u"Rigó"_s, u"Pest"_s, text}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    store::searchPoems(anthology.poems(), u"rigó"_s);

    QPlainTextEdit *memo = controls(viewer).Memo1;
    QScrollBar *bar = memo->verticalScrollBar();
    const QString raw = memo->document()->toRawText();
    for (const int value : {0, 1, bar->maximum() / 3, bar->maximum() - 5, bar->maximum()}) {
        bar->setValue(value);
        QCoreApplication::processEvents();
        QList<int> marked;
        for (const QTextEdit::ExtraSelection &selection : memo->extraSelections())
            marked.append(selection.cursor.selectionStart());
        int inView = 0;
        for (qsizetype at = raw.indexOf(u"rigó"_s); at >= 0; at = raw.indexOf(u"rigó"_s, at + 1)) {
            if (!memo->viewport()->rect().intersects(characterRect(memo, int(at))))
                continue;
            ++inView;
            QVERIFY2(marked.contains(int(at)),
                     qPrintable(u"hit at %1 unmarked, scroll %2"_s.arg(at).arg(value)));
        }
        QVERIFY(inView >= 2 * 10);
        QVERIFY(marked.size() < 200); // only the hits near the screen are handed over
    }
}

// A verse line wider than the box wraps, and its continuation lines start about two letters
// to the right of where lines start; lines that fit start where they always did.
void PoemMarksTest::continuationLinesIndented()
{
    const QString longLine = QStringList(40, u"mmm"_s).join(u' ');
    const QString text = u"mm rövid sor\r\n"_s + longLine + u"\r\nmm utolsó sor"_s;
    viewertest::FixtureAnthology anthology({{1, u"Cím"_s, u"Pest"_s, text}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QPlainTextEdit *memo = controls(viewer).Memo1;
    QCoreApplication::processEvents();

    const QTextBlock wrapped = memo->document()->findBlockByNumber(1);
    QTextLayout *layout = wrapped.layout();
    QVERIFY2(layout->lineCount() >= 3, "the long line wraps at least twice");
    const auto startOf = [memo](int position) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(position);
        return memo->cursorRect(cursor);
    };
    const int lineStart = startOf(0).left();
    const qreal letter = QFontMetricsF(memo->font()).averageCharWidth();
    QCOMPARE(startOf(wrapped.position()).left(), lineStart);
    QCOMPARE(startOf(memo->document()->lastBlock().position()).left(), lineStart);
    const QImage image = memo->viewport()->grab().toImage();
    const QColor base = memo->palette().color(QPalette::Base);
    const QRect firstRow = startOf(0);
    const int firstInk = inkStart(image, firstRow.top(), firstRow.bottom(), base);
    for (int i = 1; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRect start = startOf(wrapped.position() + line.textStart());
        const int indent = start.left() - lineStart;
        QVERIFY2(
            indent >= 1.5 * letter && indent <= 2.5 * letter,
            qPrintable(
                u"line %1 indented by %2 px, a letter is %3 px"_s.arg(i).arg(indent).arg(letter)));
        // The letters themselves moved, give or take the pixel the glyphs are placed in.
        const int inkIndent = inkStart(image, start.top(), start.bottom(), base) - firstInk;
        QVERIFY2(std::abs(inkIndent - indent) <= 1, qPrintable(QString::number(inkIndent)));
        QVERIFY(line.x() + line.naturalTextWidth() <= memo->viewport()->width());
    }
}

void PoemMarksTest::marksReadableOnPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// On a light and a dark desktop the marks stand 3:1 apart from the ground around them and
// their letters read on them; the viewer is saved as a picture to be looked at.
void PoemMarksTest::marksReadableOnPalette()
{
    QFETCH(bool, dark);
    const QPalette original = QApplication::palette();
    QApplication::setPalette(dark ? testsupport::darkPalette()
                                  : QApplication::style()->standardPalette());
    const QString text = u"Fúj a szél, fúj a szél,\r\nZúg az erdő, zúg a szél;\r\n"_s +
                         u"Ki tudja, hogy merre száll, ha a szél elszáll a hegyek felett, "_s +
                         u"a völgyek alatt, a szél"_s;
    viewertest::FixtureAnthology anthology(
        {{1, u"A szél dala"_s, u"Pest, 1846. szél havában"_s, text}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    store::searchPoems(anthology.poems(), u"szél"_s);
    QCoreApplication::processEvents();

    const QColor base = controls(viewer).Memo1->palette().color(QPalette::Base);
    const QTextCharFormat format = controls(viewer).Memo1->extraSelections().first().format;
    QVERIFY(platform::contrastRatio(format.background().color(), base) >= 3.0);
    QVERIFY(platform::contrastRatio(format.foreground().color(), format.background().color()) >=
            4.5);

    auto *title = qobject_cast<MarkedLabel *>(controls(viewer).Label1);
    const QImage heading = title->grab().toImage();
    const QRect mark =
        title->markRect(title->marks().first()).toAlignedRect().adjusted(1, 1, -1, -1);
    const QColor ground = viewer.palette().color(viewer.backgroundRole());
    const MarkColours colours = markColours(ground);
    QVERIFY(platform::contrastRatio(colours.background, ground) >= 3.0);
    QVERIFY(platform::contrastRatio(colours.text, colours.background) >= 4.5);
    QVERIFY2(shareOf(heading, mark, colours.background) > 0.4, "the title's mark is filled");
    QCOMPARE(shareOf(heading, heading.rect().adjusted(0, 0, -heading.width() + 4, 0),
                     colours.background),
             0.0);

    const QString folder = QStringLiteral(TARNIVEL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    viewer.grab().save(u"%1/%2-viewer-marks.png"_s.arg(folder, dark ? u"dark"_s : u"light"_s));
    QApplication::setPalette(original);
}

QTEST_MAIN(PoemMarksTest)
#include "poemmarks_test.moc"
