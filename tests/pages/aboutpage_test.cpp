#include "tests/support/shownmainwindow.h"

#include "ui/main/makerdetails.h"
#include "ui/main/tform1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHelpEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

using testsupport::ShownMainWindow;

namespace {

const QStringList schemes = {QStringLiteral("mailto"), QStringLiteral("http"),
                             QStringLiteral("https")};
const QString webHint = QStringLiteral("Cím behívása Internet programba !");

} // namespace

// Takes the addresses that the program hands to the desktop, in place of a mail program and
// a browser.
class AddressCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

class AboutPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void labels_data();
    void labels();
    void clickTargets_data();
    void clickTargets();
    void linkHints_data();
    void linkHints();
    void makerAddressesHaveTheirForm();
    void noHandlerShowsNothing();

private:
    QWidget *page() const
    {
        return m_window->form().findChild<QWidget *>(QStringLiteral("TabSheet3"));
    }
    QLabel *label(const QString &name) const { return page()->findChild<QLabel *>(name); }
    QString hintPanel() const
    {
        return m_window->form().findChild<QLabel *>(QStringLiteral("StatusBar1Panel0"))->text();
    }
    QString addressOf(const QString &name) const;
    void clickPage(QPoint at);
    void installCatcher();

    std::unique_ptr<ShownMainWindow> m_window;
    std::unique_ptr<AddressCatcher> m_catcher;
};

void AboutPageTest::init()
{
    m_window = std::make_unique<ShownMainWindow>();
    QVERIFY(m_window->start());
    QVERIFY(page());
    m_window->pages()->setCurrentIndex(2);
}

void AboutPageTest::cleanup()
{
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    m_catcher.reset();
    m_window.reset();
}

void AboutPageTest::installCatcher()
{
    m_catcher = std::make_unique<AddressCatcher>();
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, m_catcher.get(), "open");
}

// What a click on a link label must open, taken from what the page shows where it shows it.
QString AboutPageTest::addressOf(const QString &name) const
{
    if (name == QLatin1String("Label5")) {
        const QString caption = label(name)->text();
        return caption.startsWith(QLatin1String("E-mail: "))
                   ? QStringLiteral("mailto:") + caption.mid(8)
                   : QString();
    }
    if (name == QLatin1String("Label9"))
        return maker::storePage.toString();
    return label(name)->text();
}

// A click where the user would click: on whatever lies on top at that point of the page.
void AboutPageTest::clickPage(QPoint at)
{
    QWidget *target = page()->childAt(at);
    if (!target)
        target = page();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(page(), at));
}

void AboutPageTest::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("style"); // 1 bold, 2 italic, 4 underlined
    QTest::addColumn<QColor>("colour");
    const QColor teal(0, 128, 128);
    const QColor link = QApplication::palette().color(QPalette::Link);
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    QTest::newRow("Label1") << "Label1" << 32 << 32 << 1 << link;
    QTest::newRow("Label2") << "Label2" << 96 << 24 << 3 << highlight;
    QTest::newRow("Label3") << "Label3" << 160 << 21 << 0 << teal;
    QTest::newRow("Label4") << "Label4" << 192 << 21 << 0 << teal;
    QTest::newRow("Label5") << "Label5" << 218 << 21 << 4 << teal;
    QTest::newRow("Label6") << "Label6" << 274 << 21 << 4 << teal;
    QTest::newRow("Label7") << "Label7" << 308 << 21 << 4 << teal;
    QTest::newRow("Label8") << "Label8" << 342 << 21 << 4 << teal;
    QTest::newRow("Label9") << "Label9" << 376 << 21 << 4 << teal;
    QTest::newRow("Label13") << "Label13" << 424 << 21 << 2 << QColor(128, 0, 128);
}

void AboutPageTest::labels()
{
    QFETCH(QString, name);
    QFETCH(int, top);
    QFETCH(int, pixelSize);
    QFETCH(int, style);
    QFETCH(QColor, colour);
    QLabel *shown = label(name);
    QVERIFY(shown);
    QCOMPARE(shown->geometry(), QRect(12, top, 646, 39));
    QCOMPARE(shown->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QVERIFY(!shown->wordWrap());
    QCOMPARE(shown->font().pixelSize(), pixelSize);
    QCOMPARE(shown->font().bold(), bool(style & 1));
    QCOMPARE(shown->font().italic(), bool(style & 2));
    QCOMPARE(shown->font().underline(), bool(style & 4));
    QCOMPARE(shown->palette().color(shown->foregroundRole()), colour);

    // Created in the order of the rows, so each later box lies on top of the earlier ones.
    if (name != QLatin1String("Label1")) {
        const QObjectList created = page()->children();
        const QString before = QStringLiteral("Label%1").arg(
            name == QLatin1String("Label13") ? 9 : name.mid(5).toInt() - 1);
        QVERIFY(created.indexOf(label(before)) < created.indexOf(shown));
    }
}

void AboutPageTest::clickTargets_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("opens"); // the link label whose address opens; empty for none
    QTest::newRow("title") << QPoint(335, 40) << QString();
    QTest::newRow("maker's name") << QPoint(335, 110) << QString();
    QTest::newRow("postal address") << QPoint(335, 170) << QString();
    QTest::newRow("phone above the e-mail box") << QPoint(335, 217) << QString();
    QTest::newRow("phone, first line under the e-mail box") << QPoint(335, 218) << "Label5";
    QTest::newRow("phone, last line under the e-mail box") << QPoint(335, 230) << "Label5";
    QTest::newRow("e-mail text") << QPoint(335, 228) << "Label5";
    QTest::newRow("e-mail box beside the text") << QPoint(650, 245) << "Label5";
    QTest::newRow("e-mail box, bottom-left pixel") << QPoint(12, 256) << "Label5";
    QTest::newRow("left of the boxes") << QPoint(11, 240) << QString();
    QTest::newRow("right of the boxes") << QPoint(658, 240) << QString();
    QTest::newRow("between e-mail and web boxes") << QPoint(335, 265) << QString();
    QTest::newRow("main web address") << QPoint(335, 280) << "Label6";
    QTest::newRow("main web box, last line before its neighbour") << QPoint(335, 307) << "Label6";
    QTest::newRow("main web box, first of its last 5 px") << QPoint(335, 308) << "Label7";
    QTest::newRow("main web box, bottom line") << QPoint(335, 312) << "Label7";
    QTest::newRow("second web address") << QPoint(335, 320) << "Label7";
    QTest::newRow("second web box, last 5 px") << QPoint(335, 344) << "Label8";
    QTest::newRow("third web address") << QPoint(335, 350) << "Label8";
    QTest::newRow("third web box, last 5 px") << QPoint(40, 378) << "Label9";
    QTest::newRow("store line") << QPoint(335, 385) << "Label9";
    QTest::newRow("store box, bottom line") << QPoint(335, 414) << "Label9";
    QTest::newRow("below the store box") << QPoint(335, 415) << QString();
    QTest::newRow("slogan") << QPoint(335, 430) << QString();
}

void AboutPageTest::clickTargets()
{
    QFETCH(QPoint, at);
    QFETCH(QString, opens);
    installCatcher();
    clickPage(at);
    QApplication::processEvents();

    const QList<QUrl> expected =
        opens.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(addressOf(opens))};
    QCOMPARE(m_catcher->opened, expected);
}

void AboutPageTest::linkHints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("e-mail") << "Label5" << QStringLiteral("E-mail küldése a készítőnek !");
    QTest::newRow("main web address") << "Label6" << webHint;
    QTest::newRow("second web address") << "Label7" << webHint;
    QTest::newRow("third web address") << "Label8" << webHint;
    QTest::newRow("store") << "Label9" << webHint;
    QTest::newRow("title: none") << "Label1" << QString();
    QTest::newRow("slogan: none") << "Label13" << QString();
}

void AboutPageTest::linkHints()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QLabel *pointed = label(name);
    const QPoint inside(20, 5); // beside the text, clear of the neighbours' boxes
    QCOMPARE(pointed->cursor().shape(), hint.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);

    QTest::mouseMove(page(), QPoint(335, 470));
    QTRY_COMPARE(hintPanel(), QString());
    QTest::mouseMove(pointed, inside);
    if (hint.isEmpty()) {
        QTest::qWait(20);
        QCOMPARE(hintPanel(), QString());
    } else {
        QTRY_COMPARE(hintPanel(), hint);
    }

    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, inside, pointed->mapToGlobal(inside));
    QApplication::sendEvent(pointed, &help);
    if (hint.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), hint);
    }
    QToolTip::hideText();
}

void AboutPageTest::makerAddressesHaveTheirForm()
{
    for (const char *name : {"Label6", "Label7", "Label8"}) {
        const QUrl address(label(QLatin1String(name))->text(), QUrl::StrictMode);
        QVERIFY2(address.isValid(), name);
        QVERIFY2(address.scheme() == QLatin1String("http") ||
                     address.scheme() == QLatin1String("https"),
                 name);
        QVERIFY2(!address.host().isEmpty(), name);
        QCOMPARE(address.path(), QStringLiteral("/"));
        QVERIFY2(!address.hasQuery() && !address.hasFragment(), name);
    }
    QCOMPARE(label(QStringLiteral("Label9"))->text(),
             QStringLiteral("Android alkalmazások - Google Play "));

    // The store page names the developer shown on the page, a plus sign for the space.
    const QString caption = label(QStringLiteral("Label2"))->text();
    QVERIFY(caption.startsWith(u"Készítette: ") && caption.endsWith(QLatin1Char('.')));
    const QString name = caption.mid(12).chopped(1);
    const QUrl store(maker::storePage.toString());
    QCOMPARE(store.scheme(), QStringLiteral("https"));
    QCOMPARE(store.host(), QStringLiteral("play.google.com"));
    QCOMPARE(store.path(), QStringLiteral("/store/apps/developer"));
    QCOMPARE(store.query(QUrl::FullyEncoded),
             QStringLiteral("id=") + QString(name).replace(QLatin1Char(' '), QLatin1Char('+')));

    const QString slogan = label(QStringLiteral("Label13"))->text();
    QVERIFY(slogan.endsWith(QLatin1String(" !")));
    QVERIFY(slogan.size() >= 55 && slogan.size() <= 75);
    QVERIFY(label(QStringLiteral("Label4"))
                ->text()
                .contains(QRegularExpression(QStringLiteral("^Tel\\.: \\d+(-\\d+)+\\.$"))));
}

void AboutPageTest::noHandlerShowsNothing()
{
    // No catcher: the desktop has nothing for these schemes here.
    bool boxShown = false;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&boxShown] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            boxShown = true;
            box->close();
        }
    });
    watch.start();
    for (const QPoint at : {QPoint(335, 240), QPoint(335, 280), QPoint(335, 385)})
        clickPage(at);
    QTest::qWait(100);
    QVERIFY(!boxShown);
    QCOMPARE(m_window->currentPage(), 2);
}

QTEST_MAIN(AboutPageTest)
#include "aboutpage_test.moc"
