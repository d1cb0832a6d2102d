#include "platform/desktop/fontsetupahead.h"
#include "platform/look/boldface.h"
#include "platform/look/designfont.h"
#include "tests/support/cannotcheck.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// What a text looks like on the screen: how much ink it leaves, how wide its strokes are and
// how far the ink reaches.
struct Rendering
{
    double ink = 0;   // summed darkness, one per fully black pixel
    double stem = 0;  // mean length of the horizontal runs of at least half-dark pixels
    int inkRight = 0; // one past the rightmost inked column, from the pen's start
    int advance = 0;  // the width the layout gives the text
};

Rendering measure(const QImage &image, int penX)
{
    Rendering shown;
    int runs = 0;
    int runPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= image.width(); ++x) {
            const int darkness = x < image.width() ? 255 - qGray(image.pixel(x, y)) : 0;
            shown.ink += darkness / 255.0;
            if (darkness > 0)
                shown.inkRight = std::max(shown.inkRight, x + 1 - penX);
            if (darkness >= 128) {
                ++run;
            } else if (run > 0) {
                ++runs;
                runPixels += std::exchange(run, 0);
            }
        }
    }
    shown.stem = runs > 0 ? double(runPixels) / runs : 0;
    return shown;
}

// The text drawn in black on white, with a margin of the face's size all round for ink left of
// the pen and past the advance.
QImage drawn(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    const int margin = font.pixelSize();
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(margin, margin + metrics.ascent(), text);
    painter.end();
    return image;
}

Rendering render(const QString &text, const QFont &font)
{
    Rendering shown = measure(drawn(text, font), font.pixelSize());
    shown.advance = QFontMetrics(font).horizontalAdvance(text);
    return shown;
}

// A TrueType face of the given tables, each as the bytes given, for the face adapter.
QByteArray trueTypeFace(quint32 version, const QList<std::pair<QByteArray, QByteArray>> &tables)
{
    QByteArray face(12 + 16 * tables.size(), '\0');
    qToBigEndian(version, face.data());
    qToBigEndian(quint16(tables.size()), face.data() + 4);
    for (qsizetype i = 0; i < tables.size(); ++i) {
        char *record = face.data() + 12 + 16 * i;
        memcpy(record, tables[i].first.constData(), 4);
        qToBigEndian(quint32(face.size()), record + 8);
        qToBigEndian(quint32(tables[i].second.size()), record + 12);
        face += tables[i].second;
    }
    return face;
}

QByteArray table(qsizetype length, qsizetype at, quint16 value)
{
    QByteArray bytes(length, '\x5a');
    qToBigEndian(value, bytes.data() + at);
    return bytes;
}

quint16 read16(const QByteArray &data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

// Pixels clearly darker than the white ground the text is drawn on; faint grey is not counted.
int darkPixels(const QString &text, const QFont &font)
{
    const QImage image = drawn(text, font);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

// How dark each row of a text is at its darkest (0 to 255), from its first inked row to its last.
QList<int> rowDarkness(const QString &text, const QFont &font)
{
    const QImage image = drawn(text, font);
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int darkest = 0;
        for (int x = 0; x < image.width(); ++x)
            darkest = std::max(darkest, 255 - qGray(image.pixel(x, y)));
        if (darkest > 0 || !rows.isEmpty())
            rows.append(darkest);
    }
    while (!rows.isEmpty() && rows.last() == 0)
        rows.removeLast();
    return rows;
}

// The rows of a text above the ink of another text drawn in the same place, each as the
// darkness of its pixels (0 to 255): the marks it has that the other has not.
QList<QList<int>> markRows(const QString &marked, const QString &plain, const QFont &font)
{
    const QImage unmarked = drawn(plain, font);
    int top = 0;
    for (bool inked = false; top < unmarked.height(); ++top) {
        for (int x = 0; x < unmarked.width() && !inked; ++x)
            inked = qGray(unmarked.pixel(x, top)) < 255;
        if (inked)
            break;
    }
    const QImage image = drawn(marked, font);
    QList<QList<int>> rows;
    for (int y = 0; y < std::min(top, image.height()); ++y) {
        QList<int> row;
        for (int x = 0; x < image.width(); ++x)
            row.append(255 - qGray(image.pixel(x, y)));
        rows.append(row);
    }
    return rows;
}

// Whether some row or column is clearly lighter (by a tenth) than the darkest ones on either side
// of it: the gap a reader sees between the dot of an i and its stem, or between the two strokes
// of a double acute.
bool lighterBetween(const QList<int> &lines)
{
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const int before = *std::max_element(lines.begin(), lines.begin() + i);
        const int after = *std::max_element(lines.begin() + i + 1, lines.end());
        if (10 * lines.at(i) < 9 * std::min(before, after))
            return true;
    }
    return false;
}

QString listed(const QList<int> &lines)
{
    QStringList shown;
    for (const int line : lines)
        shown << QString::number(line);
    return shown.join(u' ');
}

// Rows of pixels as text, '#' for dark, '+' for grey, '.' for light.
QString pictured(const QList<QList<int>> &rows)
{
    QString shown;
    for (const QList<int> &row : rows) {
        shown += u'\n';
        for (const int pixel : row)
            shown += pixel >= 128 ? u'#' : pixel >= 32 ? u'+' : u'.';
    }
    return shown;
}

// The installed bold face file, as the program reads it.
QByteArray boldFaceFile()
{
    for (const char *path :
         {"/usr/share/wine/fonts/tahomabd.ttf", "/usr/share/fonts/truetype/wine/tahomabd.ttf"}) {
        QFile file{QLatin1String(path)};
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

// A table of the face as its directory gives it; empty where it has none.
QByteArray tableOf(const QByteArray &face, const char *tag)
{
    for (int i = 0; i < read16(face, 4); ++i) {
        const char *record = face.constData() + 12 + 16 * i;
        if (QByteArrayView(record, 4) == tag)
            return face.mid(qFromBigEndian<quint32>(record + 8),
                            qFromBigEndian<quint32>(record + 12));
    }
    return {};
}

int glyphCount(const QByteArray &face)
{
    const QByteArray maxp = tableOf(face, "maxp");
    return maxp.size() >= 6 ? read16(maxp, 4) : 0;
}

// Two renderings of a glyph's coverage that differ by no more than the rasteriser's rounding
// (one level of 255), which depends on the direction in which an edge is swept.
bool sameCoverage(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull(); // a glyph with nothing to draw, as a space
    if (a.size() != b.size() || a.format() != QImage::Format_Alpha8 || b.format() != a.format())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]) > 1)
                return false;
        }
    }
    return true;
}

// The outer contours of a glyph, as the font engine reads them, that run counter-clockwise
// as seen on the screen, that is against the direction TrueType gives outer contours. A
// contour is outer where no point of it lies in the shape the glyph's other contours fill.
int outerContoursRunningWrong(const QPainterPath &glyph)
{
    const QList<QPolygonF> contours = glyph.toSubpathPolygons();
    int wrong = 0;
    for (qsizetype i = 0; i < contours.size(); ++i) {
        QPainterPath others;
        others.setFillRule(Qt::WindingFill);
        for (qsizetype j = 0; j < contours.size(); ++j) {
            if (j != i)
                others.addPolygon(contours[j]);
        }
        const QPolygonF &contour = contours[i];
        if (std::any_of(contour.begin(), contour.end(),
                        [&others](QPointF p) { return others.contains(p); }))
            continue;
        double twiceArea = 0; // positive for clockwise on the screen, where y points down
        for (qsizetype k = 0; k < contour.size(); ++k) {
            const QPointF a = contour[k];
            const QPointF b = contour[(k + 1) % contour.size()];
            twiceArea += a.x() * b.y() - b.x() * a.y();
        }
        wrong += twiceArea < 0;
    }
    return wrong;
}

} // namespace

class DesignFontTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boldLooksBold_data();
    void boldLooksBold();
    void boldKeepsDesignedWidth();
    void boldKeepsMarks_data();
    void boldKeepsMarks();
    void regularKeepsTopBars_data();
    void regularKeepsTopBars();
    void adaptedFaceRunsContoursOutward();
    void adaptedFaceLosesBoldMarks();
    void unusableFaceData_data();
    void unusableFaceData();
    void thickenedFaceMarkedBold();
    void readAheadEndsCleanly();
};

void DesignFontTest::initTestCase()
{
    platform::loadDesignFonts();
}

void DesignFontTest::boldLooksBold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("box"); // the width of the text's fixed box, 0 where it has none
    using namespace platform;
    QTest::newRow("grid title") << "Készült" << 11 << int(Bold) << 0;
    QTest::newRow("search label") << "Keresendő kifejezés:" << 11 << int(Bold) << 0;
    QTest::newRow("viewer date") << "1923. szeptember 14." << 15 << int(Bold | Italic) << 396;
    QTest::newRow("viewer title") << "Egy szép őszi délután" << 16 << int(Bold) << 396;
    QTest::newRow("About maker") << "Készítette: Kerekes Bence." << 24 << int(Bold | Italic) << 646;
    QTest::newRow("About title") << "Tarnivel összes költeménye" << 32 << int(Bold) << 646;
}

void DesignFontTest::boldLooksBold()
{
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(int, style);
    QFETCH(int, box);
    const Rendering regular =
        render(text, platform::designFont(pixelSize, style & ~platform::Bold));
    const Rendering bold = render(text, platform::designFont(pixelSize, style));
    QVERIFY2(bold.ink >= 1.4 * regular.ink,
             qPrintable(QStringLiteral("ink %1 against %2").arg(bold.ink).arg(regular.ink)));
    QVERIFY2(
        bold.stem >= 1.15 * regular.stem,
        qPrintable(QStringLiteral("stems %1 px against %2 px").arg(bold.stem).arg(regular.stem)));
    // Thickened strokes must not spill out of the width the layout reserves.
    QVERIFY2(
        bold.inkRight <= bold.advance + 1,
        qPrintable(
            QStringLiteral("ink to %1 px, advance %2 px").arg(bold.inkRight).arg(bold.advance)));
    if (box > 0)
        QVERIFY(bold.advance <= box);
}

void DesignFontTest::boldKeepsDesignedWidth()
{
    const QFontMetrics metrics(platform::designFont(11, platform::Bold));
    const int width = metrics.horizontalAdvance(QStringLiteral("Keresendő kifejezés:"));
    QVERIFY2(qAbs(width - 117) <= 4, qPrintable(QStringLiteral("%1 px").arg(width)));
}

// Every size and style that shows bold text in the program: grid titles, search labels and term
// (11 px), the viewer's date (15 px italic) and title (16 px), the About page's maker (24 px
// italic) and title (32 px).
void DesignFontTest::boldKeepsMarks_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("style");
    using namespace platform;
    QTest::newRow("11 px") << 11 << int(Bold);
    QTest::newRow("15 px italic") << 15 << int(Bold | Italic);
    QTest::newRow("16 px") << 16 << int(Bold);
    QTest::newRow("24 px italic") << 24 << int(Bold | Italic);
    QTest::newRow("32 px") << 32 << int(Bold);
}

// The double acute of ő, ű, Ő and Ű is what tells them from ö, ü, Ö and Ü: in bold it must
// show at least half the dark ink that the single acute adds to é and É, and its two strokes
// must stand apart in some row, or Ő reads Ō. The dot of i and j must stand clear of the stem,
// or "kifejezés" reads "klfejezés". The closing quote of a Hungarian quotation must gain from
// thickening as its mirror, the opening quote, does.
void DesignFontTest::boldKeepsMarks()
{
    QFETCH(int, pixelSize);
    QFETCH(int, style);
    const QFont bold = platform::designFont(pixelSize, style);
    const auto added = [&bold](QChar marked, QChar plain) {
        return darkPixels(marked, bold) - darkPixels(plain, bold);
    };
    const struct
    {
        QChar marked, plain, acute, unaccented;
    } pairs[] = {{u'ő', u'o', u'é', u'e'},
                 {u'ű', u'u', u'é', u'e'},
                 {u'Ő', u'O', u'É', u'E'},
                 {u'Ű', u'U', u'É', u'E'}};
    for (const auto &pair : pairs) {
        const int doubleAcute = added(pair.marked, pair.plain);
        const int acute = added(pair.acute, pair.unaccented);
        QVERIFY(acute > 0);
        QVERIFY2(2 * doubleAcute >= acute,
                 qPrintable(QStringLiteral("%1 adds %2 dark pixels over %3, %4 adds %5")
                                .arg(pair.marked)
                                .arg(doubleAcute)
                                .arg(pair.plain)
                                .arg(pair.acute)
                                .arg(acute)));
    }

    for (const auto &pair : pairs) {
        const QList<QList<int>> rows = markRows(pair.marked, pair.plain, bold);
        QVERIFY2(std::any_of(rows.begin(), rows.end(), lighterBetween),
                 qPrintable(QStringLiteral("the double acute of %1 drawn as one mark:%2")
                                .arg(pair.marked)
                                .arg(pictured(rows))));
    }
    for (const QChar dotted : {u'i', u'j'}) {
        const QList<int> rows = rowDarkness(dotted, bold);
        QVERIFY2(
            lighterBetween(rows),
            qPrintable(
                QStringLiteral("%1 drawn in rows as dark as %2").arg(dotted).arg(listed(rows))));
    }

    const QFont regular = platform::designFont(pixelSize, style & ~platform::Bold);
    const auto gained = [&](QChar quote) {
        return darkPixels(quote, bold) - darkPixels(quote, regular);
    };
    const int closing = gained(u'\u201d');
    const int opening = gained(u'\u201c');
    QVERIFY(opening > 0);
    QVERIFY2(2 * closing >= opening,
             qPrintable(QStringLiteral("” gains %1 dark pixels, “ %2").arg(closing).arg(opening)));
}

void DesignFontTest::regularKeepsTopBars_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("grid") << 11;
    QTest::newRow("poem text") << 15;
}

// A T's top row is its bar, several times wider than the stem below it: a drawing that cuts
// the glyphs off at the top leaves the stem alone there.
void DesignFontTest::regularKeepsTopBars()
{
    QFETCH(int, pixelSize);
    const QImage image = drawn(QStringLiteral("T"), platform::designFont(pixelSize));
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
        if (dark > 0)
            rows.append(dark);
    }
    QVERIFY(rows.size() > 4);
    const int bar = rows.first();
    const int stem = rows.at(rows.size() / 2);
    QVERIFY2(bar >= 3 * stem, qPrintable(QStringLiteral("top row %1, stem %2").arg(bar).arg(stem)));
}

// Read back through the font engine, every glyph of the adapted bold face, composed ones
// included, has its outer contours running the TrueType way, and fills exactly the pixels it
// filled before. The same check finds the fault in the file as installed.
void DesignFontTest::adaptedFaceRunsContoursOutward()
{
    const QByteArray original = boldFaceFile();
    if (original.isEmpty())
        CANNOT_CHECK("the bold face file is not installed");
    const QByteArray adapted = platform::outwardBoldFace(original);
    QVERIFY(!adapted.isEmpty());
    const int glyphs = glyphCount(original);
    QVERIFY(glyphs > 900);

    // At one pixel per font unit the outlines come back as they are stored.
    const QRawFont before(original, 2048, QFont::PreferNoHinting);
    const QRawFont after(adapted, 2048, QFont::PreferNoHinting);
    QVERIFY(before.isValid() && after.isValid());
    QCOMPARE(after.unitsPerEm(), 2048.0);
    QStringList wrong;
    for (quint32 glyph = 0; glyph < quint32(glyphs); ++glyph) {
        if (outerContoursRunningWrong(after.pathForGlyph(glyph)) > 0)
            wrong << QString::number(glyph);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("glyphs ") + wrong.join(u' ')));
    for (const QChar c : {u'\u02dd', u'ő', u'Ű', u'\u201d'}) {
        const QList<quint32> index = before.glyphIndexesForString(c);
        QVERIFY2(outerContoursRunningWrong(before.pathForGlyph(index.value(0))) > 0,
                 qPrintable(QStringLiteral("%1 as installed").arg(c)));
    }

    const QRawFont shownBefore(original, 40, QFont::PreferNoHinting);
    const QRawFont shownAfter(adapted, 40, QFont::PreferNoHinting);
    for (quint32 glyph = 0; glyph < quint32(glyphs); ++glyph) {
        if (!sameCoverage(shownAfter.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing),
                          shownBefore.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing)))
            wrong << QString::number(glyph);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("changed glyphs ") + wrong.join(u' ')));
}

void DesignFontTest::adaptedFaceLosesBoldMarks()
{
    const QByteArray os2 = table(96, 62, 0xa0); // bold and typographic metrics
    QByteArray original = trueTypeFace(0x00010000, {{"head", table(54, 44, 0x03)}, {"OS/2", os2}});
    const qsizetype headAt = 12 + 2 * 16;
    const qsizetype os2At = headAt + 54;
    qToBigEndian(quint16(700), original.data() + os2At + 4);

    const QByteArray adapted = platform::outwardBoldFace(original);
    QCOMPARE(adapted.size(), original.size());
    QCOMPARE(read16(adapted, os2At + 4), quint16(600));
    QCOMPARE(read16(adapted, os2At + 62), quint16(0x80));
    QCOMPARE(read16(adapted, headAt + 44), quint16(0x02)); // italic mark kept
    QByteArray rest = adapted;
    for (const qsizetype at : {os2At + 4, os2At + 62, headAt + 44})
        rest.replace(at, 2, original.mid(at, 2));
    QCOMPARE(rest, original);
}

void DesignFontTest::unusableFaceData_data()
{
    QTest::addColumn<QByteArray>("face");
    const QByteArray head = table(54, 44, 1);
    const QByteArray os2 = table(96, 62, 0x20);
    const QByteArray whole = trueTypeFace(0x00010000, {{"head", head}, {"OS/2", os2}});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("font collection") << trueTypeFace(0x74746366, {{"head", head}, {"OS/2", os2}});
    QTest::newRow("PostScript outlines")
        << trueTypeFace(0x4f54544f, {{"head", head}, {"OS/2", os2}});
    QTest::newRow("no OS/2 table") << trueTypeFace(0x00010000, {{"head", head}});
    QTest::newRow("OS/2 table too short")
        << trueTypeFace(0x00010000, {{"head", head}, {"OS/2", os2.left(63)}});
    QTest::newRow("directory cut short") << whole.left(12 + 20);
    QTest::newRow("table past the end") << whole.left(whole.size() - 1);
    // Every table the adapter rewrites is there, but the directory claims records far past the
    // end of the data.
    QByteArray enlarged = trueTypeFace(0x00010000, {{"head", head},
                                                    {"maxp", table(6, 4, 0)},
                                                    {"loca", QByteArray(2, '\0')},
                                                    {"glyf", QByteArray()},
                                                    {"OS/2", os2}});
    qToBigEndian(quint16(5 + 40), enlarged.data() + 4);
    QTest::newRow("table count enlarged") << enlarged;
}

void DesignFontTest::unusableFaceData()
{
    QFETCH(QByteArray, face);
    QVERIFY(platform::outwardBoldFace(face).isEmpty());
    QVERIFY(platform::thickenedBoldFace(face).isEmpty());
    QVERIFY(platform::widenedBoldFace(face).isEmpty());
}

// The face thickened in the file is marked bold, so that the engine does not thicken it again,
// and keeps its italic mark; the one the engine thickens is not (above).
void DesignFontTest::thickenedFaceMarkedBold()
{
    const QByteArray os2 = table(96, 62, 0x40); // regular
    QByteArray original = trueTypeFace(0x00010000, {{"head", table(54, 44, 0x02)},
                                                    {"maxp", table(6, 4, 0)},
                                                    {"loca", QByteArray(2, '\0')},
                                                    {"glyf", QByteArray()},
                                                    {"OS/2", os2}});
    qToBigEndian(quint16(400), original.data() + original.size() - os2.size() + 4);
    const QByteArray thickened = platform::thickenedBoldFace(original);
    QCOMPARE(read16(tableOf(thickened, "OS/2"), 4), quint16(700));
    QCOMPARE(read16(tableOf(thickened, "OS/2"), 62), quint16(0x20));
    QCOMPARE(read16(tableOf(thickened, "head"), 44), quint16(0x03));
}

// A reading that is not waited for is waited for as it ends, and waiting twice does no harm;
// a thread left running would end the process.
void DesignFontTest::readAheadEndsCleanly()
{
    {
        const platform::FontSetupAhead unfinished;
    }
    platform::FontSetupAhead twice;
    twice.finish();
    twice.finish();
    QVERIFY(QFontDatabase::families().contains(platform::designFont(11).family()));
}

// Started as the program starts: the font configuration is read and the bold face adapted
// ahead while the application object is built, so every face above is loaded from work done on
// other threads.
int main(int argc, char **argv)
{
    platform::FontSetupAhead fontSetup;
    platform::prepareDesignFontsAhead();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true); // as QTEST_MAIN sets it
    fontSetup.finish();
    DesignFontTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "designfont_test.moc"
