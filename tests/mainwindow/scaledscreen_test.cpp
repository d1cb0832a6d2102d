// The program on scaled screens, as a person sees it at 100, 125, 150 and 200 %: the same
// checks on the real windows, each run in a process of its own started with QT_SCALE_FACTOR
// (the scale of a process is fixed when its application object is made), and compared with
// what the process at 100 % measured.
#include "app/icon/beeicon.h"
#include "platform/look/designfont.h"
#include "store/poemlist.h"
#include "ui/main/tform1.h"
#include "ui/viewer/tform2.h"

#include "tests/support/shownmainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// ---- What the measuring process sees -------------------------------------------------------

QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour most pixels of the image have: the ground the text or picture stands on.
QRgb ground(const QImage &image)
{
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    return std::max_element(counts.begin(), counts.end()).key();
}

// How much darker than its ground the image is, summed over its device pixels.
double ink(const QImage &image)
{
    const int base = qGray(ground(image));
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += std::max(0, base - qGray(image.pixel(x, y))) / 255.0;
    }
    return sum;
}

// The ink of a bold label against the same label with its font set regular.
double boldOverRegular(QLabel *label)
{
    const QFont bold = label->font();
    QFont regular = bold;
    regular.setBold(false);
    const double inked = ink(grabbed(label));
    label->setFont(regular);
    const double plain = ink(grabbed(label));
    label->setFont(bold);
    return plain > 0 ? inked / plain : 0;
}

// Text drawn as the screen draws it, black on white, at the screen's scale.
QImage drawnText(const QString &text, const QFont &font)
{
    const qreal scale = qApp->devicePixelRatio();
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 2 * font.pixelSize(),
                     metrics.height() + 2 * font.pixelSize());
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(font.pixelSize(), font.pixelSize() + metrics.ascent(), text);
    return image;
}

// The least, over ő ű Ő Ű, of the ink the double acute adds against the ink the acute adds to
// é or É, in bold at the size. Ink, not a count of dark pixels: a mark of a stroke or two
// counts as many more or fewer dark pixels as it falls across a pixel's edge or within one,
// which the engines of the two systems do differently at 100 %.
double doubleAcuteOverAcute(int pixelSize, int style)
{
    const QFont bold = platform::designFont(pixelSize, style);
    const auto added = [&bold](QChar marked, QChar plain) {
        return ink(drawnText(marked, bold)) - ink(drawnText(plain, bold));
    };
    double least = 1e9;
    const QChar pairs[][4] = {{u'ő', u'o', u'é', u'e'},
                              {u'ű', u'u', u'é', u'e'},
                              {u'Ő', u'O', u'É', u'E'},
                              {u'Ű', u'U', u'É', u'E'}};
    for (const auto &pair : pairs)
        least = std::min(least, double(added(pair[0], pair[1])) / added(pair[2], pair[3]));
    return least;
}

// The sixteen colours the button pictures are made of.
const std::set<QRgb> &pictureColours()
{
    static const std::set<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return colours;
}

// The picture's pixels on a button are where the button differs from itself with a fully
// transparent picture of the same size; a sharp picture has only its own colours there, a
// stretched one blends them with each other and with the button. "blurred shown" pixels.
QString pictureSharpness(QAbstractButton *button)
{
    const QImage with = grabbed(button);
    const QIcon picture = button->icon();
    QPixmap clear(button->iconSize());
    clear.fill(Qt::transparent);
    button->setIcon(QIcon(clear));
    const QImage without = grabbed(button);
    button->setIcon(picture);
    int shown = 0;
    int blurred = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++shown;
            blurred += !pictureColours().count(with.pixel(x, y) | 0xff000000);
        }
    }
    return QStringLiteral("%1 %2").arg(blurred).arg(shown);
}

// The lengths of the runs of exactly the colour along a line of device pixels.
QList<int> runsOf(const QImage &image, QRgb colour, QPoint from, QPoint step)
{
    QList<int> runs;
    int run = 0;
    for (QPoint at = from; image.rect().contains(at); at += step) {
        if (image.pixel(at) == colour) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    if (run > 0)
        runs << run;
    return runs;
}

QString joined(const QList<int> &values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts.join(u',');
}

// The device thickness of every grid line crossed by one scan down the date column's empty
// right part and one across a row's middle.
QString gridLines(QTableView *grid)
{
    const qreal scale = grid->devicePixelRatio();
    const QImage image = grabbed(grid->viewport());
    QStyleOptionViewItem option;
    option.initFrom(grid);
    const QRgb colour =
        QRgb(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid)) | 0xff000000;
    const int date = grid->horizontalHeader()->logicalIndexAt(grid->columnViewportPosition(1));
    const int x =
        qRound((grid->columnViewportPosition(date) + grid->columnWidth(date) - 12) * scale);
    const int y = qRound((grid->rowViewportPosition(2) + 9) * scale);
    return joined(runsOf(image, colour, {x, 0}, {0, 1}) + runsOf(image, colour, {0, y}, {1, 0}));
}

// The device thickness of the light and dark edge lines met going in from each side of a panel
// at its middle, up to the third change of colour, and of a divider's face between them.
QString panelEdges(QWidget *panel)
{
    const QImage image = grabbed(panel);
    const std::set<QRgb> edges = {panel->palette().color(QPalette::Light).rgb(),
                                  panel->palette().color(QPalette::Dark).rgb()};
    const QPoint middle(image.width() / 2, image.height() / 2);
    const QPoint starts[] = {{0, middle.y()},
                             {image.width() - 1, middle.y()},
                             {middle.x(), 0},
                             {middle.x(), image.height() - 1}};
    const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    QList<int> lengths;
    for (int side = 0; side < 4; ++side) {
        // A divider, three pixels high, is read from its top only: it has no middle to go in
        // from at its left and right, and below its lines lies the face a fractional scale
        // leaves over.
        if (side != 2 && panel->height() < 8)
            continue;
        QPoint at = starts[side];
        for (int run = 0; run < 3 && image.rect().contains(at); ++run) {
            const QRgb colour = image.pixel(at);
            int length = 0;
            for (; image.rect().contains(at) && image.pixel(at) == colour; at += steps[side])
                ++length;
            // A divider's face between its light and dark lines is a line of its own.
            if (edges.count(colour) || panel->height() < 8)
                lengths << length;
        }
    }
    return joined(lengths);
}

// The row indicator's pixels: where the first row's header cell differs between that row being
// current and not. "grey pixels, rows of black whose lengths are not mirrored top to bottom".
QString indicatorShape(TForm1 &form)
{
    auto *grid = form.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    store::PoemList &list = form.DataSource1();
    list.first();
    QHeaderView *header = grid->verticalHeader();
    const QImage marked = grabbed(header->viewport());
    list.next();
    const QImage plain = grabbed(header->viewport());
    list.first();
    const qreal scale = header->devicePixelRatio();
    const int bottom = qRound(header->sectionSize(0) * scale) - 1;
    QList<int> rows;
    int grey = 0;
    for (int y = 0; y < bottom; ++y) {
        int black = 0;
        for (int x = 0; x < marked.width(); ++x) {
            if (marked.pixel(x, y) == plain.pixel(x, y))
                continue;
            if (marked.pixel(x, y) == qRgb(0, 0, 0))
                ++black;
            else
                ++grey;
        }
        if (black > 0)
            rows << black;
    }
    QList<int> mirrored = rows;
    std::reverse(mirrored.begin(), mirrored.end());
    return QStringLiteral("%1 %2 %3").arg(grey).arg(rows == mirrored ? 0 : 1).arg(rows.size());
}

// The window icon at the title bar's 16 px as the screen asks for it: whether it is the bee
// drawn at that size in device pixels ("1") or another size stretched ("0").
QString windowIconAtScale()
{
    const qreal scale = qApp->devicePixelRatio();
    const QImage shown = beeIcon(beeTitleBarSizes)
                             .pixmap(QSize(16, 16), scale)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage drawn = beeImage(qRound(16 * scale));
    drawn.setDevicePixelRatio(shown.devicePixelRatio());
    return QString::number(shown == drawn ? 1 : 0);
}

void print(const char *key, const QString &value)
{
    std::printf("%s %s\n", key, qPrintable(value));
}

template <typename T> T *named(QWidget &in, const char *name)
{
    return in.findChild<T *>(QLatin1String(name));
}

// Every measure at this process's scale, one "key value" line each.
int measure()
{
    testsupport::ShownMainWindow program;
    if (!program.start())
        return 1;
    TForm1 &form = program.form();
    TForm2 &viewer = program.viewer();
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer))
        return 1;
    QWidget &search = *named<QWidget>(form, "TabSheet2");
    QWidget &about = *named<QWidget>(form, "TabSheet3");

    print("bold.title", QString::number(boldOverRegular(named<QLabel>(viewer, "Label1"))));
    print("bold.date", QString::number(boldOverRegular(named<QLabel>(viewer, "Label2"))));
    print("bold.search", QString::number(boldOverRegular(named<QLabel>(search, "Label10"))));
    print("bold.about", QString::number(boldOverRegular(named<QLabel>(about, "Label1"))));
    using namespace platform;
    for (const auto &[name, size, style] : {std::tuple{"marks.11", 11, int(Bold)},
                                            {"marks.15", 15, int(Bold | Italic)},
                                            {"marks.16", 16, int(Bold)},
                                            {"marks.32", 32, int(Bold)}})
        print(name, QString::number(doubleAcuteOverAcute(size, style)));

    for (const char *name : {"BitBtn1", "BitBtn2"}) {
        print(qPrintable(QStringLiteral("picture.viewer.") + QLatin1String(name)),
              pictureSharpness(named<QPushButton>(viewer, name)));
        print(qPrintable(QStringLiteral("picture.search.") + QLatin1String(name)),
              pictureSharpness(named<QPushButton>(search, name)));
    }
    const auto buttons = named<QWidget>(viewer, "DBNavigator1")->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        print(qPrintable(QStringLiteral("picture.navigator.") + button->objectName()),
              pictureSharpness(button));
    print("picture.indicator", indicatorShape(form));
    print("picture.windowicon", windowIconAtScale());

    print("lines.grid", gridLines(named<QTableView>(form, "DBGrid1")));
    QStringList edges;
    for (QWidget *panel : {named<QWidget>(viewer, "Panel1"), named<QWidget>(viewer, "Panel2"),
                           named<QWidget>(search, "Panel1"), named<QWidget>(search, "Panel2")})
        edges << panelEdges(panel);
    print("lines.panels", edges.join(u','));
    std::fflush(stdout);
    return 0;
}

// The viewer's pictures on the first screen, then after the viewer moved to the second, whose
// scale is another: "blurred shown scale" for each, as pictureSharpness() has them.
int measureMoving()
{
    testsupport::ShownMainWindow program;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (!program.start() || screens.size() != 2)
        return 1;
    TForm2 &viewer = program.viewer();
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer))
        return 1;
    const auto report = [&viewer](const char *where) {
        for (QAbstractButton *button :
             {static_cast<QAbstractButton *>(named<QPushButton>(viewer, "BitBtn1")),
              static_cast<QAbstractButton *>(
                  named<QWidget>(viewer, "DBNavigator1")->findChild<QToolButton *>())}) {
            const QString key =
                QStringLiteral("%1.%2").arg(QLatin1String(where), button->objectName());
            print(qPrintable(key),
                  pictureSharpness(button) + QStringLiteral(" %1").arg(button->devicePixelRatio()));
        }
    };
    viewer.windowHandle()->setScreen(screens.at(0));
    QCoreApplication::processEvents();
    report("first");
    viewer.windowHandle()->setScreen(screens.at(1));
    viewer.move(screens.at(1)->geometry().topLeft() + QPoint(50, 50));
    QCoreApplication::processEvents();
    report("moved");
    std::fflush(stdout);
    return 0;
}

// ---- The checks, in the test process ------------------------------------------------------

using Measures = QMap<QString, QString>;

// The "key value" lines a measuring process printed; on Windows its C library ends them with
// "\r\n", and the "\r" is no part of the value.
void readMeasures(const QByteArray &output, Measures &measures)
{
    for (const QByteArray &line : output.split('\n')) {
        const QByteArray text = line.trimmed();
        const qsizetype space = text.indexOf(' ');
        if (space > 0)
            measures.insert(QString::fromUtf8(text.left(space)),
                            QString::fromUtf8(text.mid(space + 1)));
    }
}

// What the measuring process printed at the scale, run once per scale.
const Measures &measuredAt(const QString &scale)
{
    static QMap<QString, Measures> byScale;
    if (byScale.contains(scale))
        return byScale[scale];
    Measures &measures = byScale[scale];
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure")});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return measures;
    readMeasures(child.readAllStandardOutput(), measures);
    return measures;
}

QString measured(const QString &scale, const QString &key)
{
    const Measures &measures = measuredAt(scale);
    return measures.value(key);
}

// What the measuring process printed for a viewer moved from a screen at 100 % to one at 200 %
// (two screens of the offscreen platform).
const Measures &measuredMoving()
{
    static Measures measures;
    static bool measured = false;
    if (measured)
        return measures;
    measured = true;
    // In the current folder, named from there: the platform's arguments are parted at colons,
    // and a Windows path from the root has one after its drive letter.
    static QTemporaryFile layout(QStringLiteral("screens-XXXXXX.json"));
    if (!layout.open())
        return measures;
    layout.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 1280, "height": 1024,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "second", "x": 1280, "y": 0, "width": 1920, "height": 1200,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
    layout.flush();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") +
                           QDir::current().relativeFilePath(layout.fileName()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-moving")});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return measures;
    readMeasures(child.readAllStandardOutput(), measures);
    return measures;
}

void addScales()
{
    QTest::addColumn<QString>("scale");
    for (const char *scale : {"1", "1.25", "1.5", "2"})
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %").arg(qRound(100 * QString::fromLatin1(scale).toDouble()))))
            << QString::fromLatin1(scale);
}

} // namespace

class ScaledScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measuredEverything_data() { addScales(); }
    void measuredEverything();
    void boldKeepsItsWeight_data() { addScales(); }
    void boldKeepsItsWeight();
    void picturesSharp_data() { addScales(); }
    void picturesSharp();
    void linesEven_data() { addScales(); }
    void linesEven();
    void picturesFollowTheirScreen();
};

void ScaledScreenTest::measuredEverything()
{
    QFETCH(QString, scale);
    QVERIFY2(measuredAt(scale).contains(QStringLiteral("lines.panels")),
             "the measuring process ran to its end");
}

// The bold-over-regular ink of the viewer's title and date, a search page label and the About
// page's heading stays within 5 % of what it is at 100 %; the double acutes stay as heavy
// against the acute as there, and at least half as heavy.
void ScaledScreenTest::boldKeepsItsWeight()
{
    QFETCH(QString, scale);
    for (const char *text : {"bold.title", "bold.date", "bold.search", "bold.about"}) {
        const double at100 = measured(QStringLiteral("1"), QLatin1String(text)).toDouble();
        const double here = measured(scale, QLatin1String(text)).toDouble();
        QVERIFY2(at100 > 1.3 && qAbs(here / at100 - 1) <= 0.05,
                 qPrintable(QStringLiteral("%1: %2 here, %3 at 100 %")
                                .arg(QLatin1String(text))
                                .arg(here)
                                .arg(at100)));
    }
    for (const char *size : {"marks.11", "marks.15", "marks.16", "marks.32"}) {
        const double at100 = measured(QStringLiteral("1"), QLatin1String(size)).toDouble();
        const double here = measured(scale, QLatin1String(size)).toDouble();
        QVERIFY2(here >= 0.5 && here >= 0.85 * at100,
                 qPrintable(QStringLiteral("%1: double acute %2 of the acute here, %3 at 100 %")
                                .arg(QLatin1String(size))
                                .arg(here)
                                .arg(at100)));
    }
}

// Every button picture shows in its own colours only, on whole device pixels; the row
// indicator is solid black with mirrored slopes; the window icon is drawn at the screen's size.
void ScaledScreenTest::picturesSharp()
{
    QFETCH(QString, scale);
    const Measures &measures = measuredAt(scale);
    int pictures = 0;
    for (auto at = measures.begin(); at != measures.end(); ++at) {
        if (!at.key().startsWith(QLatin1String("picture.")))
            continue;
        ++pictures;
        const QStringList values = at.value().split(u' ');
        if (at.key() == QLatin1String("picture.windowicon")) {
            QVERIFY2(values.value(0) == QLatin1String("1"),
                     "the window icon's 16 px is the bee drawn at the screen's size");
        } else if (at.key() == QLatin1String("picture.indicator")) {
            QVERIFY2(values.value(0) == QLatin1String("0") &&
                         values.value(1) == QLatin1String("0") && values.value(2).toInt() >= 8,
                     qPrintable(QStringLiteral("indicator: %1 grey pixels, slopes %2, %3 rows")
                                    .arg(values.value(0),
                                         values.value(1) == QLatin1String("0")
                                             ? QStringLiteral("mirrored")
                                             : QStringLiteral("uneven"),
                                         values.value(2))));
        } else {
            QVERIFY2(values.value(1).toInt() > 0 && values.value(0) == QLatin1String("0"),
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels blurred")
                                    .arg(at.key(), values.value(0), values.value(1))));
        }
    }
    QCOMPARE(pictures, 10);
}

// The grid's lines and the panels' light and dark edges are each the same number of device
// pixels thick.
void ScaledScreenTest::linesEven()
{
    QFETCH(QString, scale);
    for (const char *key : {"lines.grid", "lines.panels"}) {
        const QStringList lengths = measured(scale, QLatin1String(key)).split(u',');
        const std::set<QString> distinct(lengths.begin(), lengths.end());
        QVERIFY2(lengths.size() >= 8 && distinct.size() == 1,
                 qPrintable(QStringLiteral("%1: %2 device pixels")
                                .arg(QLatin1String(key), lengths.join(u' '))));
    }
}

// A window that moves to a screen of another scale shows its pictures made for that scale.
void ScaledScreenTest::picturesFollowTheirScreen()
{
    const Measures &measures = measuredMoving();
    QCOMPARE(measures.size(), 4);
    for (auto at = measures.begin(); at != measures.end(); ++at) {
        const QStringList values = at.value().split(u' ');
        const QString scale =
            at.key().startsWith(QLatin1String("moved")) ? QStringLiteral("2") : QStringLiteral("1");
        QVERIFY2(values.value(0) == QLatin1String("0") && values.value(1).toInt() > 0 &&
                     values.value(2) == scale,
                 qPrintable(QStringLiteral("%1: %2 of %3 pixels blurred at scale %4")
                                .arg(at.key(), values.value(0), values.value(1), values.value(2))));
    }
}

int main(int argc, char **argv)
{
    if (argc > 1 &&
        (qstrcmp(argv[1], "--measure") == 0 || qstrcmp(argv[1], "--measure-moving") == 0)) {
        QApplication app(argc, argv);
        platform::loadDesignFonts();
        return qstrcmp(argv[1], "--measure") == 0 ? measure() : measureMoving();
    }
    QApplication app(argc, argv);
    ScaledScreenTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "scaledscreen_test.moc"
