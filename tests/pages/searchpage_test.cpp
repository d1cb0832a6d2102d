#include "tests/support/shownmainwindow.h"

#include "ui/main/tform1.h"

#include "platform/look/designfont.h"
#include "platform/widgets/screencursor.h"
#include "store/poemlist.h"

#include "tests/support/likematch.h"
#include "tests/support/storedrows.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

using testsupport::ShownMainWindow;

namespace {

const QString absentTerm = QStringLiteral("qxzjw-sehol-sincs");

int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

// The label's text drawn in its face and colours with room all round.
QImage freelyDrawn(const QLabel &label)
{
    const QFont font = label.font();
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(label.text()) + 2 * font.pixelSize(),
                 4 * font.pixelSize(), QImage::Format_RGB32);
    image.fill(label.palette().color(label.backgroundRole()));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(label.palette().color(label.foregroundRole()));
    painter.drawText(font.pixelSize(), 2 * font.pixelSize(), label.text());
    return image;
}

} // namespace

class SearchPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void startState();
    void search_data();
    void search();
    void resetShowsAllAndEmptiesTerm();
    void enterInTextBoxStartsNothing();
    void keysOnFocusedButton_data();
    void keysOnFocusedButton();
    void focusSelectsTerm_data();
    void focusSelectsTerm();
    void pageChangeSelectsTerm();
    void pageChangeFocusesFirstControl_data();
    void pageChangeFocusesFirstControl();
    void countLabelGrowsToTheRight();
    void hints_data();
    void hints();
    void pictures_data();
    void pictures();
    void waitPointerDuringStatements();
    void waitPointerForEveryRead();
    void failedSearchLeavesPageAsItWas();
    void screenReaderTableReachesTheEnd_data();
    void screenReaderTableReachesTheEnd();

private:
    template <typename T> T *control(const char *name) const
    {
        return m_window->form().findChild<T *>(QLatin1String(name));
    }
    QLabel *count() const { return control<QLabel>("Label12"); }
    QLineEdit *edit() const { return control<QLineEdit>("Edit1"); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    QString hintPanel() const { return control<QLabel>("StatusBar1Panel0")->text(); }
    int gridRows() const;
    QAccessibleInterface *gridForScreenReader() const;
    QString gridDescription() const;
    // How many shipped poems the engine finds for term, by the reference LIKE.
    int poemsContaining(const QString &term) const
    {
        return int(testsupport::rowsContaining(m_poems, term).size());
    }
    QString firstTitle() const
    {
        return QString::fromUtf8(m_poems.front().title.value_or(QByteArray()));
    }
    void activate();
    void chooseFromMenu(char accessKey);

    std::vector<testsupport::StoredRow> m_poems;
    QString m_allPoems;
    std::unique_ptr<ShownMainWindow> m_window;
};

void SearchPageTest::initTestCase()
{
    platform::loadDesignFonts();
    const auto poems = testsupport::readStoredRows(testsupport::shippedDatabasePath());
    QVERIFY2(poems && !poems->empty(), "the shipped database cannot be read");
    m_poems = *poems;
    m_allPoems = QString::number(m_poems.size());
    QCOMPARE(poemsContaining(absentTerm), 0);
}

void SearchPageTest::init()
{
    platform::setScreenCursor(platform::ScreenCursor::Default);
    m_window = std::make_unique<ShownMainWindow>();
    QVERIFY(m_window->start());
    for (const char *name : {"Label10", "Label11", "Label12", "Edit1", "BitBtn1", "Panel1",
                             "Panel2", "BitBtn2", "StatusBar1Panel0", "DBGrid1", "TabSheet2"})
        QVERIFY2(control<QWidget>(name), name);
}

void SearchPageTest::cleanup()
{
    m_window.reset();
}

// Every row the grid can show, read to the end.
int SearchPageTest::gridRows() const
{
    QAbstractItemModel *model = control<QTableView>("DBGrid1")->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    return model->rowCount();
}

QAccessibleInterface *SearchPageTest::gridForScreenReader() const
{
    return QAccessible::queryAccessibleInterface(control<QTableView>("DBGrid1"));
}

// The count as a screen reader finds it on the grid.
QString SearchPageTest::gridDescription() const
{
    QAccessibleInterface *grid = gridForScreenReader();
    return grid ? grid->text(QAccessible::Description) : QStringLiteral("(no interface)");
}

void SearchPageTest::activate()
{
    m_window->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->form()));
}

void SearchPageTest::layout_data()
{
    // A label fits its text: its width is the text's, within a few pixels of Tahoma's (the
    // face is a close stand-in for it), and its height the face's full line.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("fitsText");
    QTest::newRow("Label10") << "Label10" << QRect(48, 80, 117, 13) << true << true;
    QTest::newRow("Label11") << "Label11" << QRect(48, 256, 168, 13) << true << true;
    QTest::newRow("Label12") << "Label12" << QRect(240, 256, 7, 13) << true << true;
    QTest::newRow("Edit1") << "Edit1" << QRect(48, 99, 569, 21) << true << false;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(48, 144, 569, 25) << false << false;
    QTest::newRow("Panel1") << "Panel1" << QRect(48, 192, 569, 3) << false << false;
    QTest::newRow("Panel2") << "Panel2" << QRect(48, 336, 569, 3) << false << false;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(48, 400, 569, 25) << false << false;
}

void SearchPageTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(bool, bold);
    QFETCH(bool, fitsText);
    m_window->pages()->setCurrentIndex(1);
    auto *widget = control<QWidget>(name.toLatin1().constData());
    QCOMPARE(widget->parentWidget(), control<QWidget>("TabSheet2"));
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->font().pixelSize(), 11);
    if (fitsText) {
        const auto *label = qobject_cast<QLabel *>(widget);
        QCOMPARE(widget->pos(), box.topLeft());
        QCOMPARE(widget->height(), box.height());
        const int textWidth = QFontMetrics(widget->font()).horizontalAdvance(label->text());
        QVERIFY2(
            qAbs(widget->width() - textWidth) <= 1,
            qPrintable(
                QStringLiteral("%1 px for %2 px of text").arg(widget->width()).arg(textWidth)));
        if (name != QLatin1String("Label12")) // shows the count, not its first "0"
            QVERIFY2(qAbs(widget->width() - box.width()) <= 6,
                     qPrintable(QStringLiteral("%1 px wide").arg(widget->width())));
        // The whole text is drawn inside the box: nothing of it, the accents included, is cut.
        QCOMPARE(darkPixels(widget->grab().toImage()), darkPixels(freelyDrawn(*label)));
    } else {
        QCOMPARE(widget->geometry(), box);
    }

    // The focus visits the text box and the two buttons in this order, and nothing else.
    QWidgetList chain;
    for (QWidget *w = edit(); chain.size() < 3; w = w->nextInFocusChain()) {
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    QCOMPARE(chain, (QWidgetList{edit(), button("BitBtn1"), button("BitBtn2")}));
}

void SearchPageTest::startState()
{
    QCOMPARE(edit()->text(), QString());
    QCOMPARE(count()->text(), m_allPoems);
    QCOMPARE(gridDescription(), m_allPoems + QStringLiteral(" vers"));
    QCOMPARE(control<QLabel>("Label10")->text(), QStringLiteral("Keresendő kifejezés:"));
    QCOMPARE(control<QLabel>("Label11")->text(), QStringLiteral("Keresés eredménye /találat/:"));
    QCOMPARE(button("BitBtn1")->text(), QStringLiteral("Keresés indítása"));
    QCOMPARE(button("BitBtn2")->text(), QStringLiteral("Korábbi keresés törlése /alaphelyzet/"));
    QCOMPARE(edit()->maxLength(), std::numeric_limits<int>::max());
}

void SearchPageTest::search_data()
{
    QTest::addColumn<QString>("term");
    QTest::newRow("empty term finds every poem") << QString();
    QTest::newRow("term found nowhere") << absentTerm;
    QTest::newRow("title of the first poem") << firstTitle();
    QTest::newRow("title in other letter case") << firstTitle().toLower();
}

void SearchPageTest::search()
{
    QFETCH(QString, term);
    const int expected = poemsContaining(term);
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(term);
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);

    QCOMPARE(count()->text(), QString::number(expected));
    QCOMPARE(gridDescription(), QStringLiteral("%1 vers").arg(expected));
    QCOMPARE(m_window->currentPage(), 0);
    QCOMPARE(gridRows(), expected);
    QCOMPARE(edit()->text(), term);
    QCOMPARE(m_window->form().DataSource1().currentRow(), expected ? 0 : -1);
}

void SearchPageTest::resetShowsAllAndEmptiesTerm()
{
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(absentTerm);
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    QCOMPARE(count()->text(), QStringLiteral("0"));
    QCOMPARE(gridDescription(), QStringLiteral("0 vers"));

    m_window->pages()->setCurrentIndex(1);
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    QCOMPARE(edit()->text(), QString());
    QCOMPARE(count()->text(), m_allPoems);
    QCOMPARE(gridDescription(), m_allPoems + QStringLiteral(" vers"));
    QCOMPARE(m_window->currentPage(), 0);
    QCOMPARE(gridRows(), int(m_poems.size()));
    QCOMPARE(m_window->form().DataSource1().currentRow(), 0);
}

void SearchPageTest::enterInTextBoxStartsNothing()
{
    activate();
    m_window->pages()->setCurrentIndex(1);
    edit()->setFocus();
    QTest::keyClicks(edit(), absentTerm);
    QSignalSpy statements(&m_window->form().DataSource1(), &store::PoemList::statementStarted);
    QTest::keyClick(edit(), Qt::Key_Return);
    QTest::keyClick(edit(), Qt::Key_Enter);
    QTest::qWait(20);

    QCOMPARE(statements.size(), 0);
    QCOMPARE(m_window->currentPage(), 1);
    QCOMPARE(count()->text(), m_allPoems);
    QCOMPARE(edit()->text(), absentTerm);
}

void SearchPageTest::keysOnFocusedButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("countAfter"); // "all" for every poem
    QTest::addColumn<QString>("termAfter");
    QTest::newRow("Space on search") << "BitBtn1" << Qt::Key_Space << "0" << absentTerm;
    QTest::newRow("Return on search") << "BitBtn1" << Qt::Key_Return << "0" << absentTerm;
    QTest::newRow("keypad Enter on reset") << "BitBtn2" << Qt::Key_Enter << "all" << QString();
}

void SearchPageTest::keysOnFocusedButton()
{
    QFETCH(QString, name);
    QFETCH(Qt::Key, key);
    QFETCH(QString, countAfter);
    QFETCH(QString, termAfter);
    activate();
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(absentTerm);
    QPushButton *pressed = button(name.toLatin1().constData());
    pressed->setFocus();
    QTRY_VERIFY(pressed->hasFocus());
    QTest::keyClick(pressed, key);

    QCOMPARE(count()->text(), countAfter == QLatin1String("all") ? m_allPoems : countAfter);
    QCOMPARE(edit()->text(), termAfter);
    QCOMPARE(m_window->currentPage(), 0);
}

void SearchPageTest::focusSelectsTerm_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("selectsAll");
    QTest::newRow("Tab") << Qt::TabFocusReason << true;
    QTest::newRow("Backtab") << Qt::BacktabFocusReason << true;
    QTest::newRow("set by the program") << Qt::OtherFocusReason << true;
    QTest::newRow("mouse click") << Qt::MouseFocusReason << false;
    QTest::newRow("window activated again") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("menu closed") << Qt::PopupFocusReason << false;
}

void SearchPageTest::focusSelectsTerm()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, selectsAll);
    activate();
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(QStringLiteral("holdvilág"));
    edit()->setCursorPosition(4);
    button("BitBtn1")->setFocus();
    QTRY_VERIFY(button("BitBtn1")->hasFocus());

    edit()->setFocus(reason);
    QTRY_VERIFY(edit()->hasFocus());
    QCOMPARE(edit()->selectedText(), selectsAll ? QStringLiteral("holdvilág") : QString());
}

void SearchPageTest::pageChangeSelectsTerm()
{
    activate();
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(QStringLiteral("alkony"));
    edit()->deselect();
    m_window->pages()->setCurrentIndex(0);
    control<QTableView>("DBGrid1")->setFocus();
    QTRY_VERIFY(control<QTableView>("DBGrid1")->hasFocus());

    m_window->form().findChild<QAction *>(QStringLiteral("Keress1"))->trigger();
    QTRY_VERIFY(edit()->hasFocus());
    QCOMPARE(edit()->selectedText(), QStringLiteral("alkony"));
}

// Opens the menu with its access key and chooses an item by its own, as from the keyboard.
void SearchPageTest::chooseFromMenu(char accessKey)
{
    QTest::keyClick(&m_window->form(), Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), accessKey);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void SearchPageTest::pageChangeFocusesFirstControl_data()
{
    // Steps, in order: "click:NAME" clicks a control, "focus:NAME" gives it the focus, "tab" and
    // "space" are keys, "menu:K" chooses the menu item with access key K. Then the focus is
    // expected on a control ("tabs": the page control's tabs) and typing goes there.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("selected");
    QTest::newRow("search by click, then Keresés") << "click:BitBtn1 menu:k"
                                                   << "Edit1"
                                                   << "alkony";
    QTest::newRow("reset by Tab and Space, then Keresés") << "focus:Edit1 tab tab space menu:k"
                                                          << "Edit1"
                                                          << "";
    QTest::newRow("Lexikon from the search page") << "focus:BitBtn2 menu:l"
                                                  << "DBGrid1"
                                                  << "";
    QTest::newRow("search by click lands in the grid") << "click:BitBtn1"
                                                       << "DBGrid1"
                                                       << "";
    QTest::newRow("Bemutatkozás from the list") << "click:BitBtn1 menu:b"
                                                << "tabs"
                                                << "";
}

void SearchPageTest::pageChangeFocusesFirstControl()
{
    QFETCH(QString, steps);
    QFETCH(QString, focused);
    QFETCH(QString, selected);
    activate();
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(QStringLiteral("alkony"));
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const QString name = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("click:"))) {
            QTest::mouseClick(control<QWidget>(name.toLatin1().constData()), Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("focus:"))) {
            control<QWidget>(name.toLatin1().constData())->setFocus(Qt::MouseFocusReason);
        } else if (step.startsWith(QLatin1String("menu:"))) {
            chooseFromMenu(name.at(0).toLatin1());
        } else {
            QVERIFY(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(),
                            step == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Space);
        }
    }
    QWidget *expected = focused == QLatin1String("tabs")
                            ? static_cast<QWidget *>(m_window->pages()->tabBar())
                            : control<QWidget>(focused.toLatin1().constData());
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    if (expected == edit()) {
        QCOMPARE(edit()->selectedText(), selected);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("tavasz"));
        QCOMPARE(edit()->text(), QStringLiteral("tavasz"));
    }
}

void SearchPageTest::countLabelGrowsToTheRight()
{
    m_window->pages()->setCurrentIndex(1);
    count()->setText(QStringLiteral("1234567"));
    QTRY_COMPARE(count()->geometry(), QRect(QPoint(240, 256), count()->sizeHint()));
    const int wide = count()->width();

    // Set while the page is hidden, as the search does before it turns to the list.
    m_window->pages()->setCurrentIndex(0);
    count()->setText(QStringLiteral("5"));
    m_window->pages()->setCurrentIndex(1);
    QTRY_COMPARE(count()->geometry(), QRect(QPoint(240, 256), count()->sizeHint()));
    QVERIFY(count()->width() < wide);
}

void SearchPageTest::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("search") << "BitBtn1";
    QTest::newRow("reset") << "BitBtn2";
}

void SearchPageTest::hints()
{
    QFETCH(QString, name);
    QPushButton *pointed = button(name.toLatin1().constData());
    m_window->pages()->setCurrentIndex(1);
    QTest::mouseMove(control<QWidget>("TabSheet2"), QPoint(5, 5));
    QTRY_COMPARE(hintPanel(), QString());

    QTest::mouseMove(pointed, pointed->rect().center());
    QTRY_COMPARE(hintPanel(), QStringLiteral("Keresés indítása !"));
    QCOMPARE(pointed->toolTip(), QString());
}

void SearchPageTest::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pointsUp");
    QTest::newRow("search: hand pointing left") << "BitBtn1" << false;
    QTest::newRow("reset: hand pointing up") << "BitBtn2" << true;
}

void SearchPageTest::pictures()
{
    QFETCH(QString, name);
    QFETCH(bool, pointsUp);
    QPushButton *pictured = button(name.toLatin1().constData());
    QCOMPARE(pictured->iconSize(), QSize(16, 16));
    const QImage enabled =
        pictured->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = pictured->icon()
                                .pixmap(16, 16, QIcon::Disabled)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(enabled.size(), QSize(16, 16));
    QCOMPARE(qAlpha(enabled.pixel(0, 15)), 0); // the olive background

    const auto rgb = [](QRgb pixel) { return pixel & RGB_MASK; };
    QSet<QRgb> colours;
    QSet<int> stripeAt; // rows of an upward hand's stripe, columns of a leftward one's
    int cuffLine = -1;  // the opaque row or column farthest from the finger
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (qAlpha(enabled.pixel(x, y)) == 0)
                continue;
            const QRgb colour = rgb(enabled.pixel(x, y));
            colours << colour;
            if (colour == rgb(qRgb(0, 255, 255)))
                stripeAt << (pointsUp ? y : x);
            cuffLine = std::max(cuffLine, pointsUp ? y : x);
            const QRgb grey = rgb(disabled.pixel(x, y));
            QVERIFY(grey == rgb(qRgb(128, 128, 128)) || grey == rgb(qRgb(255, 255, 255)));
        }
    }
    for (const QRgb expected :
         {qRgb(0, 0, 0), qRgb(255, 255, 0), qRgb(255, 255, 255), qRgb(0, 255, 255)})
        QVERIFY(colours.contains(rgb(expected)));
    // A stripe across the hand, not along it.
    QVERIFY(!stripeAt.isEmpty() && stripeAt.size() <= 3);
    for (int i = 0; i < 16; ++i) {
        const QRgb pixel = pointsUp ? enabled.pixel(i, cuffLine) : enabled.pixel(cuffLine, i);
        if (qAlpha(pixel) != 0)
            QCOMPARE(rgb(pixel), rgb(qRgb(0, 0, 0)));
    }
}

void SearchPageTest::waitPointerDuringStatements()
{
    QList<platform::ScreenCursor> seen;
    connect(&m_window->form().DataSource1(), &store::PoemList::statementStarted, this,
            [&seen] { seen << platform::screenCursor(); });
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(firstTitle());
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    // Back to normal as the handler ends, not only when the data layer's delay has passed.
    QCOMPARE(platform::screenCursor(), platform::ScreenCursor::Default);
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    QCOMPARE(platform::screenCursor(), platform::ScreenCursor::Default);

    QVERIFY(seen.size() >= 2);
    for (platform::ScreenCursor cursor : seen)
        QCOMPARE(cursor, platform::ScreenCursor::SqlWait);
}

// The batch reads of the grid and the reads of a poem's text run statements too: each shows the
// wait pointer, which returns to normal shortly after the last one. A read that starts while
// that return is pending calls it off, so reads that follow each other closely keep the pointer
// on instead of switching it back and forth.
void SearchPageTest::waitPointerForEveryRead()
{
    using platform::ScreenCursor;
    store::PoemList *list = &m_window->form().DataSource1();
    auto *restore = m_window->form().findChild<QTimer *>(QStringLiteral("waitPointerRestore"));
    QVERIFY(restore);
    QCOMPARE(restore->interval(), platform::WaitPointer::restoreDelayMs);
    QTRY_COMPARE(platform::screenCursor(), ScreenCursor::Default);

    QVERIFY(list->canFetchMore());
    list->fetchMore();
    QCOMPARE(platform::screenCursor(), ScreenCursor::SqlWait);
    QTRY_COMPARE(platform::screenCursor(), ScreenCursor::Default);

    list->text(3);
    QCOMPARE(platform::screenCursor(), ScreenCursor::SqlWait);
    QVERIFY(restore->isActive());
    int startedWhileOn = 0;
    const QMetaObject::Connection watch =
        connect(list, &store::PoemList::statementStarted, this, [&] {
            if (!restore->isActive() && platform::screenCursor() == ScreenCursor::SqlWait)
                ++startedWhileOn;
        });
    for (int row = 10; row < 30; ++row) {
        list->text(row);
        QCOMPARE(platform::screenCursor(), ScreenCursor::SqlWait);
        QVERIFY(restore->isActive());
    }
    disconnect(watch);
    QCOMPARE(startedWhileOn, 20);
    QTRY_COMPARE(platform::screenCursor(), ScreenCursor::Default);
}

void SearchPageTest::failedSearchLeavesPageAsItWas()
{
    // The engine refuses a LIKE pattern of more than 50,000 bytes; the term alone has that many.
    const QString term(50000, QLatin1Char('a'));
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(term);

    struct Seen
    {
        QString name;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool pointerNormal = false;
        int page = -1;
    } seen;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !seen.name.isEmpty())
            return;
        seen = {box->objectName(), box->text(), box->icon(), false, m_window->currentPage()};
        seen.pointerNormal = QTest::qWaitFor(
            [] { return platform::screenCursor() == platform::ScreenCursor::Default; }, 2000);
        box->button(QMessageBox::Ok)->click();
    });
    watch.start();
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    watch.stop();

    QCOMPARE(seen.name, QStringLiteral("ErrorReport"));
    QVERIFY2(seen.text.contains(QLatin1String("LIKE or GLOB pattern too complex")),
             qPrintable(seen.text));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(seen.pointerNormal);
    QCOMPARE(seen.page, 1);

    QCOMPARE(count()->text(), m_allPoems);
    // The page keeps the count from before, but the grid, whose list is now closed, tells a
    // screen reader of no poem: by its name, which Orca reads, and by its description.
    QAccessibleInterface *grid = gridForScreenReader();
    QVERIFY(grid);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Versek listája, 0 vers"));
    QCOMPARE(gridDescription(), QStringLiteral("0 vers"));
    QCOMPARE(m_window->currentPage(), 1);
    QCOMPARE(edit()->text(), term);
    QCOMPARE(gridRows(), 0);
    QCOMPARE(platform::screenCursor(), platform::ScreenCursor::Default);
}

void SearchPageTest::screenReaderTableReachesTheEnd_data()
{
    QTest::addColumn<QString>("term"); // null for the reset
    QTest::newRow("all poems") << QString();
    QTest::newRow("the letter a") << QStringLiteral("a");
    QTest::newRow("title of the last poem")
        << QString::fromUtf8(m_poems.back().title.value_or(QByteArray()));
}

// The table a screen reader is told of grows as the grid reads rows; once the list has been
// moved to its last row it holds every row that the count announces.
void SearchPageTest::screenReaderTableReachesTheEnd()
{
    QFETCH(QString, term);
    m_window->pages()->setCurrentIndex(1);
    edit()->setText(term);
    QTest::mouseClick(button(term.isNull() ? "BitBtn2" : "BitBtn1"), Qt::LeftButton);
    const int expected = term.isNull() ? int(m_poems.size()) : poemsContaining(term);
    QVERIFY(expected > 0);
    QCOMPARE(gridDescription(), QStringLiteral("%1 vers").arg(expected));

    QAccessibleInterface *grid = gridForScreenReader();
    QVERIFY(grid && grid->tableInterface());
    // Orca reads a table's name, not its description, as the focus comes in.
    QCOMPARE(grid->text(QAccessible::Name),
             QStringLiteral("Versek listája, %1 vers").arg(expected));
    QVERIFY(grid->tableInterface()->rowCount() <= expected);
    m_window->form().DataSource1().last();
    QCOMPARE(grid->tableInterface()->rowCount(), expected);
    QCOMPARE(grid->tableInterface()->columnCount(), 2);
}

QTEST_MAIN(SearchPageTest)
#include "searchpage_test.moc"
