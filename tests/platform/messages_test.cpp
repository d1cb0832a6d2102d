// The program's message boxes as the user meets them: the real boxes, answered from a timer
// through the active modal widget.

#include "platform/widgets/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// A style that puts its pictures on dialog buttons, as the desktop's style does where the
// program runs; the test platform's own does not.
class PicturedButtonsStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

struct SeenBox
{
    QRect geometry;
    QRect frame;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    int colouredButtonPixels = 0;
};

// Pixels of a button in a clear colour other than blue, as the style's green and red OK, Yes
// and No pictures are drawn; the button's face, frame, text and focus mark are grey, black or
// blue.
int colouredPixels(QAbstractButton *button)
{
    const QImage image = button->grab().toImage();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int most = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int least = std::min({qRed(p), qGreen(p), qBlue(p)});
            coloured += most - least >= 20 && qBlue(p) < most;
        }
    }
    return coloured;
}

// Runs show, which returns when its box is dismissed, answers the box with its first button
// and tells what the box showed.
SeenBox seeBox(const std::function<void()> &show)
{
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen.geometry = box->geometry();
        seen.frame = box->frameGeometry();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons()) {
            seen.buttons << button->text();
            seen.colouredButtonPixels += colouredPixels(button);
        }
        box->buttons().constFirst()->click();
    });
    poll.start();
    show();
    return seen;
}

} // namespace

class MessagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void plainTextButtons_data();
    void plainTextButtons();
    void plainMessageCentredOnScreen();
};

void MessagesTest::initTestCase()
{
    QApplication::setStyle(new PicturedButtonsStyle(QApplication::style()->name()));
}

void MessagesTest::plainTextButtons_data()
{
    QTest::addColumn<std::function<void()>>("show");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::newRow("start-up failure")
        << std::function<void()>([] { platform::showPlainMessage(QStringLiteral("Hiba")); }) << 1
        << int(QMessageBox::NoIcon);
    QTest::newRow("exit question") << std::function<void()>([] {
        platform::askYesNo(nullptr, QStringLiteral("Figyelem:"), QStringLiteral("Kérdés ?"));
    }) << 2 << int(QMessageBox::NoIcon);
    QTest::newRow("error report") << std::function<void()>([] {
        platform::showErrorReport(QStringLiteral("Hiba"));
    }) << 1 << int(QMessageBox::Critical);
}

// The buttons carry their text only, also under a style that would give them pictures; the
// error report keeps its own error icon beside the text.
void MessagesTest::plainTextButtons()
{
    QFETCH(std::function<void()>, show);
    QFETCH(int, buttons);
    QFETCH(int, icon);
    const SeenBox seen = seeBox(show);
    QCOMPARE(seen.buttons.size(), buttons);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.colouredButtonPixels, 0);
}

// Centred by the outer frame, here the one the window system draws without a window manager.
void MessagesTest::plainMessageCentredOnScreen()
{
    const SeenBox seen =
        seeBox([] { platform::showPlainMessage(QStringLiteral("Hiba történt - 2 !")); });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = seen.frame;
    // In half pixels, so that odd sizes count exactly.
    const QPoint offset = QPoint(2 * frame.x() + frame.width(), 2 * frame.y() + frame.height()) -
                          QPoint(2 * area.x() + area.width(), 2 * area.y() + area.height());
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
    QVERIFY(frame.contains(seen.geometry));
}

QTEST_MAIN(MessagesTest)
#include "messages_test.moc"
