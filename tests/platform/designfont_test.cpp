#include "platform/boldface.h"
#include "platform/designfont.h"
#include "platform/fontsetupahead.h"

#include <QApplication>
#include <QFontDatabase>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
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

Rendering render(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    const int margin = font.pixelSize(); // room for ink left of the pen and past the advance
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(margin, margin + metrics.ascent(), text);
    painter.end();

    Rendering shown = measure(image, margin);
    shown.advance = metrics.horizontalAdvance(text);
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

} // namespace

class DesignFontTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boldLooksBold_data();
    void boldLooksBold();
    void boldKeepsDesignedWidth();
    void adaptedFaceLosesBoldMarks();
    void unusableFaceData_data();
    void unusableFaceData();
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

void DesignFontTest::adaptedFaceLosesBoldMarks()
{
    const QByteArray os2 = table(96, 62, 0xa0); // bold and typographic metrics
    QByteArray original = trueTypeFace(0x00010000, {{"head", table(54, 44, 0x03)}, {"OS/2", os2}});
    const qsizetype headAt = 12 + 2 * 16;
    const qsizetype os2At = headAt + 54;
    qToBigEndian(quint16(700), original.data() + os2At + 4);

    const QByteArray adapted = platform::thickenedBoldFace(original);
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
}

void DesignFontTest::unusableFaceData()
{
    QFETCH(QByteArray, face);
    QVERIFY(platform::thickenedBoldFace(face).isEmpty());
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

// Started as the program starts: the font configuration is read ahead while the application
// object is built, so every face above is loaded on a configuration read on another thread.
int main(int argc, char **argv)
{
    platform::FontSetupAhead fontSetup;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true); // as QTEST_MAIN sets it
    fontSetup.finish();
    DesignFontTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "designfont_test.moc"
