#include "viewerfixture.h"

#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include "platform/look/designfont.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The rectangle that holds every pixel of image not of the given kind.
QRect inkBounds(const QImage &image, const std::function<bool(QRgb)> &isInk)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// For each column of the image, whether some pixel of it is clearly dark.
QList<bool> inkedColumns(const QImage &image)
{
    QList<bool> columns(image.width(), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            columns[x] = columns[x] || qGray(image.pixel(x, y)) < 100;
    }
    return columns;
}

bool opaque(QRgb pixel)
{
    return qAlpha(pixel) != 0;
}

bool darkerThan(QRgb pixel, int level)
{
    return qGray(pixel) < level;
}

// The label's text drawn in its face and colour on the ground given, with room all round.
QImage freelyDrawn(const QLabel &label, QColor ground)
{
    const int room = label.font().pixelSize();
    QImage image(QFontMetrics(label.font()).horizontalAdvance(label.text()) + 2 * room, 4 * room,
                 QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(label.font());
    painter.setPen(label.palette().color(label.foregroundRole()));
    painter.drawText(room, 2 * room, label.text());
    return image;
}

} // namespace

class TForm2Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void frame();
    void controls_data();
    void controls();
    void fonts();
    void textBoxIsReadOnlyButSelectable();
    void panelBorders();
    void pictures_data();
    void pictures();
    void labelsStayOneCentredLine_data();
    void labelsStayOneCentredLine();
    void firstShowingCentredThenKeptWhereLeft();
    void escapeDoesNothingAndCloseOnlyHides();
};

void TForm2Test::initTestCase()
{
    platform::loadDesignFonts();
}

void TForm2Test::frame()
{
    store::PoemList closed;
    TForm2 viewer(closed);
    QCOMPARE(viewer.objectName(), u"Form2"_s);
    QCOMPARE(viewer.windowTitle(), u" Találat:"_s);
    QCOMPARE(viewer.minimumSize(), QSize(410, 512));
    QCOMPARE(viewer.maximumSize(), QSize(410, 512));
    const Qt::WindowFlags flags = viewer.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(viewer.backgroundRole(), QPalette::Button);
}

void TForm2Test::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("Panel1") << u"Panel1"_s << u"Form2"_s << QRect(0, 0, 410, 97);
    // A pixel higher than the title's 19 px line at 24, for the thickened marks of bold
    // capitals; the line's baseline stays where the desktop sets it.
    QTest::newRow("Label1") << u"Label1"_s << u"Panel1"_s << QRect(7, 23, 396, 20);
    QTest::newRow("Label2") << u"Label2"_s << u"Panel1"_s << QRect(7, 56, 396, 18);
    QTest::newRow("Panel2") << u"Panel2"_s << u"Form2"_s << QRect(0, 97, 410, 415);
    QTest::newRow("Memo1") << u"Memo1"_s << u"Panel2"_s << QRect(7, 7, 396, 292);
    QTest::newRow("BitBtn1") << u"BitBtn1"_s << u"Panel2"_s << QRect(24, 320, 177, 25);
    QTest::newRow("BitBtn2") << u"BitBtn2"_s << u"Panel2"_s << QRect(215, 320, 178, 25);
    QTest::newRow("DBNavigator1") << u"DBNavigator1"_s << u"Panel2"_s << QRect(24, 360, 368, 33);
    QTest::newRow("nbFirst") << u"nbFirst"_s << u"DBNavigator1"_s << QRect(0, 0, 92, 33);
    QTest::newRow("nbPrior") << u"nbPrior"_s << u"DBNavigator1"_s << QRect(92, 0, 92, 33);
    QTest::newRow("nbNext") << u"nbNext"_s << u"DBNavigator1"_s << QRect(184, 0, 92, 33);
    QTest::newRow("nbLast") << u"nbLast"_s << u"DBNavigator1"_s << QRect(276, 0, 92, 33);
}

// Places as designed, also after the window has been shown once.
void TForm2Test::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);

    store::PoemList closed;
    TForm2 viewer(closed);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QWidget *control = viewertest::viewerControl(viewer, name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(viewer.size(), QSize(410, 512));
}

void TForm2Test::fonts()
{
    store::PoemList closed;
    TForm2 viewer(closed);
    const auto check = [](const QFont &font, int pixels, bool bold, bool italic) {
        return font.pixelSize() == pixels && font.bold() == bold && font.italic() == italic;
    };
    QVERIFY(check(viewer.font(), 11, false, false));
    QVERIFY(check(viewertest::controls(viewer).Panel1->font(), 15, true, true));
    QVERIFY(check(viewertest::controls(viewer).Label1->font(), 16, true, false));
    QVERIFY(check(viewertest::controls(viewer).Label2->font(), 15, true, true));
    QVERIFY(check(viewertest::controls(viewer).Memo1->font(), 15, false, false));
    QVERIFY(check(viewertest::controls(viewer).BitBtn1->font(), 11, false, false));
    QCOMPARE(viewertest::controls(viewer).Label1->font().family(),
             platform::designFont(16).family());
}

void TForm2Test::textBoxIsReadOnlyButSelectable()
{
    viewertest::FixtureAnthology anthology(
        {{1, u"Cím"_s, u"Pest"_s, u"első sor\r\nmásodik sor\r\nharmadik sor"_s}});
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    TForm2 viewer(anthology.poems());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QPlainTextEdit *memo = viewertest::controls(viewer).Memo1;
    QCOMPARE(QApplication::focusWidget(), memo); // first in the tab order
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->viewport()->backgroundRole(), QPalette::Base);

    const QString shown = memo->toPlainText();
    QTest::keyClicks(memo, u"xyz"_s);
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), shown);
    QCOMPARE(anthology.poems().text(anthology.poems().currentRow()),
             u"első sor\r\nmásodik sor\r\nharmadik sor"_s);

    // Selecting by mouse: a drag across the first line.
    const QRect first = memo->cursorRect(QTextCursor(memo->document()));
    QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, first.center() + QPoint(1, 0));
    QTest::mouseMove(memo->viewport(), first.center() + QPoint(60, 0));
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, first.center() + QPoint(60, 0));
    QVERIFY(memo->textCursor().hasSelection());

    // And by keyboard, then copying.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(memo->textCursor().selectedText(), u"második sor"_s);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"második sor"_s);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(memo->textCursor().selectedText().size(), shown.size());
    QCOMPARE(memo->toPlainText(), shown);
}

// Panel1 is raised by one pixel; Panel2 also has a lowered inner edge after a 5 pixel border,
// so its content sits 7 pixels in.
void TForm2Test::panelBorders()
{
    store::PoemList closed;
    TForm2 viewer(closed);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QImage panel = viewertest::controls(viewer).Panel2->grab().toImage();
    const QPalette palette = viewertest::controls(viewer).Panel2->palette();
    const int y = 340; // beside the picture buttons, clear of every child
    QCOMPARE(panel.pixel(0, y), palette.color(QPalette::Light).rgb());
    QCOMPARE(panel.pixel(409, y), palette.color(QPalette::Dark).rgb());
    QCOMPARE(panel.pixel(3, y), palette.color(QPalette::Button).rgb());
    QCOMPARE(panel.pixel(6, y), palette.color(QPalette::Dark).rgb());
    QCOMPARE(panel.pixel(403, y), palette.color(QPalette::Light).rgb());
    QCOMPARE(panel.pixel(7, y), palette.color(QPalette::Button).rgb());

    const QImage heading = viewertest::controls(viewer).Panel1->grab().toImage();
    QCOMPARE(heading.pixel(0, 50), palette.color(QPalette::Light).rgb());
    QCOMPARE(heading.pixel(409, 50), palette.color(QPalette::Dark).rgb());
    QCOMPARE(heading.pixel(1, 50), palette.color(QPalette::Button).rgb());
}

void TForm2Test::pictures_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("pictureBounds");

    // The photograph is 12 wide and 16 high, centred; the loudspeaker with its sound lines
    // fills most of the image.
    QTest::newRow("photo") << u"BitBtn1"_s << u"Fotó"_s << QRect(2, 0, 12, 16);
    QTest::newRow("loudspeaker") << u"BitBtn2"_s << u"Felolvas"_s << QRect(0, 2, 16, 12);
}

void TForm2Test::pictures()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QRect, pictureBounds);

    store::PoemList closed;
    TForm2 viewer(closed);
    auto *picture = qobject_cast<QPushButton *>(viewertest::viewerControl(viewer, button));
    QVERIFY(picture);
    QCOMPARE(picture->text(), caption);
    QVERIFY(!picture->autoDefault());

    const QImage enabled = picture->icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage disabled = picture->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    QCOMPARE(enabled.size(), QSize(16, 16));
    QCOMPARE(qAlpha(enabled.pixel(0, 15)), 0);
    QCOMPARE(inkBounds(enabled, opaque), pictureBounds);

    // The disabled image is an outline in grey and white only.
    bool hasGrey = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = disabled.pixel(x, y);
            if (!opaque(pixel))
                continue;
            QVERIFY2(pixel == qRgb(128, 128, 128) || pixel == qRgb(255, 255, 255),
                     qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
            hasGrey |= pixel == qRgb(128, 128, 128);
        }
    }
    QVERIFY(hasGrey);

    if (button == u"BitBtn1"_s) {
        // Cyan sky over yellow ground.
        QCOMPARE(enabled.pixel(4, 2), qRgb(0, 255, 255));
        QCOMPARE(enabled.pixel(4, 14), qRgb(255, 255, 0));
    } else {
        // Red sound lines to the right of the round body.
        const QRect red = inkBounds(enabled, [](QRgb p) { return p == qRgb(255, 0, 0); });
        QVERIFY(red.left() >= 12);
        QVERIFY(inkBounds(enabled, [](QRgb p) { return p == qRgb(0, 0, 0); }).right() < 12);
    }
}

void TForm2Test::labelsStayOneCentredLine_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wider");

    QTest::newRow("short title") << u"Label1"_s << u"Alkony"_s << false;
    QTest::newRow("41-character title")
        << u"Label1"_s << u"A WÉGHMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMW"_s << true;
    QTest::newRow("58-character date")
        << u"Label2"_s << u"Budapest, Wesselényi utca, 1912. december 24-től 31-ig WWW"_s << true;
    QTest::newRow("marks above capitals") << u"Label1"_s << u"ŐSZIRÓZSÁK ÉS ŰRÖK"_s << false;
    QTest::newRow("date with Ő") << u"Label2"_s << u"Őrszentvid, 1898. április 19. előtt"_s
                                 << false;
}

// Each label shows its text on one line, centred; text wider than the label is cut at both
// of its edges, never wrapped or shortened with an ellipsis.
void TForm2Test::labelsStayOneCentredLine()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, wider);

    store::PoemList closed;
    TForm2 viewer(closed);
    auto *shown = qobject_cast<QLabel *>(viewertest::viewerControl(viewer, label));
    QVERIFY(shown);
    shown->setText(text);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(shown->size(), label == u"Label1"_s ? QSize(396, 20) : QSize(396, 18));
    QCOMPARE(shown->text(), text);
    QCOMPARE(QFontMetrics(shown->font()).horizontalAdvance(text) > shown->width(), wider);

    const QImage image = shown->grab().toImage();
    const QRect ink = inkBounds(image, [](QRgb p) { return darkerThan(p, 100); });
    QVERIFY(!ink.isEmpty());
    if (wider) {
        // Cut at both sides: the label shows the middle of the line as drawn with room all
        // round, column by column, wherever this system's widths put the glyphs at its edges.
        const QImage free = freelyDrawn(*shown, image.pixel(0, 0));
        const int room = shown->font().pixelSize();
        const int cut = (QFontMetrics(shown->font()).horizontalAdvance(text) - image.width()) / 2;
        const QList<bool> inked = inkedColumns(image);
        int fewest = image.width();
        for (int shift = -2; shift <= 2; ++shift) {
            const QList<bool> middle =
                inkedColumns(free.copy(room + cut + shift, 0, image.width(), free.height()));
            int differing = 0;
            for (qsizetype x = 0; x < inked.size(); ++x)
                differing += inked.at(x) != middle.at(x);
            fewest = std::min(fewest, differing);
        }
        QVERIFY2(fewest <= 4,
                 qPrintable(u"%1 columns differ from the line's middle"_s.arg(fewest)));
    } else {
        QVERIFY2(qAbs(ink.left() - (image.width() - 1 - ink.right())) <= 2,
                 qPrintable(u"ink from %1 to %2"_s.arg(ink.left()).arg(ink.right())));
        // Nothing of the line is cut, the marks above the capitals included: its ink is as high
        // and as wide as where it is drawn with room all round.
        const auto dark = [](QRgb p) { return darkerThan(p, 100); };
        const QRect free = inkBounds(freelyDrawn(*shown, image.pixel(0, 0)), dark);
        QCOMPARE(ink.height(), free.height());
        QVERIFY(qAbs(ink.width() - free.width()) <= 1);
    }
    // One line: the marks above capitals and the double acute of ő reach the face's full ascent.
    QVERIFY2(ink.height() <= platform::fullLineHeight(shown->font()),
             qPrintable(u"ink %1 px high"_s.arg(ink.height())));
}

void TForm2Test::firstShowingCentredThenKeptWhereLeft()
{
    QWidget owner;
    owner.setGeometry(0, 0, 150, 100);
    owner.show();
    store::PoemList closed;
    TForm2 viewer(closed, &owner);

    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QRect area = owner.screen()->availableGeometry();
    QVERIFY2((viewer.frameGeometry().center() - area.center()).manhattanLength() <= 2,
             qPrintable(u"centre %1,%2"_s.arg(viewer.frameGeometry().center().x())
                            .arg(viewer.frameGeometry().center().y())));

    viewer.move(area.topLeft() + QPoint(30, 40));
    const QPoint left = viewer.pos();
    viewer.close();
    QVERIFY(!viewer.isVisible());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.pos(), left);
}

void TForm2Test::escapeDoesNothingAndCloseOnlyHides()
{
    store::PoemList closed;
    auto *viewer = new TForm2(closed);
    const QPointer<TForm2> alive(viewer);
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTest::keyClick(viewertest::controls(*viewer).Memo1, Qt::Key_Escape);
    QTest::keyClick(viewer, Qt::Key_Escape);
    QVERIFY(viewer->isVisible());

    QVERIFY(viewer->close());
    QVERIFY(!viewer->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    delete viewer;
}

QTEST_MAIN(TForm2Test)
#include "tform2_test.moc"
