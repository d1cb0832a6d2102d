#include "modalanswer.h"

#include "app/program.h"
#include "ui/main/poemtablemodel.h"
#include "ui/main/tform1.h"
#include "ui/viewer/tform2.h"

#include "platform/files/embeddeditem.h"
#include "platform/look/designfont.h"
#include "platform/look/readablecolour.h"
#include "platform/widgets/apptitle.h"
#include "store/poemlist.h"

#include "tests/support/darkpalette.h"
#include "tests/support/files.h"
#include "tests/support/madeupanthology.h"
#include "tests/support/shownmainwindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void frame();
    void gridColumns();
    void menuCaptionsAndHints();
    void menuDrawnInWindowFace();
    void pagesStandOnButtonFace();
    void pageCommands_data();
    void pageCommands();
    void pageChangeMovesFocusIntoPage();
    void gridFollowsListAndMovesIt();
    void doubleClickTargets_data();
    void doubleClickTargets();
    void hintPanelFollowsPointer();
    void menuHintsReachPanel();
    void clockPanel_data();
    void clockPanel();
    void closeWindow_data();
    void closeWindow();
    void exitCommand_data();
    void exitCommand();
    void showCountsPoems();
    void startupFailureEndsProgram_data();
    void startupFailureEndsProgram();
    void paletteColours_data();
    void paletteColours();

private:
    void start();
    static int pendingExitCode();
    QLabel *panel(int index) const;
    QString workingCopy() const { return QDir::current().filePath(QStringLiteral("Tarnivel.db")); }

    std::unique_ptr<testsupport::ShownMainWindow> m_window;
    TForm1 *m_form1 = nullptr;
    TForm2 *m_form2 = nullptr;
};

// The program loads its faces before it makes its windows.
void MainWindowTest::initTestCase()
{
    platform::loadDesignFonts();
}

void MainWindowTest::init()
{
    m_window = std::make_unique<testsupport::ShownMainWindow>();
}

// Runs the event loop until the program's own request to end, if one is pending, has been
// served, and returns its exit code (-1 when none was pending).
int MainWindowTest::pendingExitCode()
{
    // The timer goes with the call: left behind, it would end the next test's message box.
    QTimer none;
    none.setSingleShot(true);
    connect(&none, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    none.start(20);
    return QCoreApplication::exec();
}

void MainWindowTest::cleanup()
{
    pendingExitCode();
    m_form1 = nullptr;
    m_form2 = nullptr;
    m_window.reset();
}

void MainWindowTest::start()
{
    QVERIFY(m_window->start());
    m_form1 = &m_window->form();
    m_form2 = &m_window->viewer();
}

QLabel *MainWindowTest::panel(int index) const
{
    return m_form1->findChild<QLabel *>(QStringLiteral("StatusBar1Panel%1").arg(index));
}

void MainWindowTest::frame()
{
    start();
    QCOMPARE(m_form1->windowTitle(), QStringLiteral("Tarnivel összes költeménye:"));
    QCOMPARE(m_form1->centralWidget()->size(), QSize(702, 552 - 19));
    QCOMPARE(m_form1->statusBar()->size(), QSize(702, 19));
    QCOMPARE(m_form1->minimumSize(), m_form1->maximumSize());
    QVERIFY(!(m_form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_form1->windowFlags() & Qt::WindowMinimizeButtonHint);

    auto *pages = m_form1->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    QCOMPARE(pages->geometry(), QRect(8, 8, 681, 514));
    QCOMPARE(pages->count(), 3);
    const QStringList captions = {QStringLiteral("Lexikon"), QStringLiteral("Keresés"),
                                  QStringLiteral("Bemutatkozás")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pages->tabText(i), captions.at(i));
        QCOMPARE(pages->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
    }
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(panel(0)->width(), 500);
    QCOMPARE(panel(1)->width(), 200);
    QVERIFY(panel(1)->alignment() & Qt::AlignHCenter);
}

void MainWindowTest::gridColumns()
{
    start();
    auto *grid = m_form1->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    QVERIFY(grid);
    QCOMPARE(grid->geometry(), QRect(3, 3, 667, 479));
    QCOMPARE(grid->model()->columnCount(), 2);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cím"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Készült"));
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), 410);
    QCOMPARE(grid->horizontalHeader()->sectionSize(1), 220);
    QVERIFY(grid->horizontalHeader()->font().bold());
    QVERIFY(grid->horizontalHeader()->sectionsMovable());
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(grid->toolTip().isEmpty());
    QCOMPARE(grid->statusTip(), QStringLiteral("Dupla klikk: aktuális tétel megtekintése."));

    store::PoemList *list = &m_form1->DataSource1();
    const QModelIndex first = grid->model()->index(0, 0);
    QCOMPARE(first.data().toString(), list->title(0));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), list->date(0));
    QCOMPARE(first.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
}

void MainWindowTest::menuCaptionsAndHints()
{
    start();
    struct Item
    {
        const char *name;
        QString text;
        QString hint;
    };
    const Item items[] = {
        {"Lexikon1", QStringLiteral("&Lexikon"), QStringLiteral("Adatok megtekintése !")},
        {"Keress1", QStringLiteral("&Keresés"), QStringLiteral("Adatok keresése !")},
        {"Bemutatkozs1", QStringLiteral("&Bemutatkozás"), QStringLiteral("Névjegy !")},
        {"Kilps1", QStringLiteral("K&ilépés"),
         QStringLiteral("Program hasznáéatának befejezése !")},
    };
    auto *menu = m_form1->findChild<QMenu *>(QStringLiteral("Lehetsgek1"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Lehetőségek"));
    QCOMPARE(menu->menuAction()->statusTip(), QStringLiteral("Kérem válasszon !"));
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 5);
    QVERIFY(actions.at(3)->isSeparator());
    for (int i = 0, a = 0; i < 4; ++i, ++a) {
        if (actions.at(a)->isSeparator())
            ++a;
        QCOMPARE(actions.at(a)->objectName(), QLatin1String(items[i].name));
        QCOMPARE(actions.at(a)->text(), items[i].text);
        QCOMPARE(actions.at(a)->statusTip(), items[i].hint);
        QVERIFY(actions.at(a)->shortcut().isEmpty());
    }
}

// Columns of the image in which some pixel is clearly dark: "left right", or "0 -1" where none.
static std::pair<int, int> inkColumns(const QImage &image, const QRect &area)
{
    int left = area.right() + 1;
    int right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < 0 ? std::pair(0, -1) : std::pair(left, right);
}

// The drop-down's items are drawn in the window's face, Tahoma at 11 px: an item's text is as
// wide on the screen as the same text drawn in that face.
void MainWindowTest::menuDrawnInWindowFace()
{
    start();
    auto *menu = m_form1->findChild<QMenu *>(QStringLiteral("Lehetsgek1"));
    menu->popup(m_form1->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    menu->setActiveAction(nullptr);
    const QImage shown = menu->grab().toImage();
    const QString text = QStringLiteral("Bemutatkozás");
    const auto [itemLeft, itemRight] =
        inkColumns(shown, menu->actionGeometry(m_form1->findChild<QAction *>("Bemutatkozs1")));
    menu->hide();

    const QFont face = platform::designFont(11);
    const QFontMetrics metrics(face);
    QImage drawn(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setFont(face);
    painter.setPen(Qt::black);
    painter.drawText(10, 5 + metrics.ascent(), text);
    painter.end();
    const auto [left, right] = inkColumns(drawn, drawn.rect());
    QVERIFY(right > left);
    QVERIFY2(qAbs((itemRight - itemLeft) - (right - left)) <= 1,
             qPrintable(QStringLiteral("item text %1 px wide, in the window's face %2 px")
                            .arg(itemRight - itemLeft + 1)
                            .arg(right - left + 1)));
}

// The pages stand on the button face, as the window around the page control does, not on the
// lighter pane that the style draws behind them.
void MainWindowTest::pagesStandOnButtonFace()
{
    start();
    const QColor face = QApplication::palette().color(QPalette::Button);
    auto *pages = m_form1->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    for (int index = 0; index < pages->count(); ++index) {
        pages->setCurrentIndex(index);
        const QImage shown = m_form1->grab().toImage();
        const QWidget *page = pages->widget(index);
        const QRect area(page->mapTo(m_form1, QPoint(0, 0)), page->size());
        // The window beside the page control, and the corners of the page inside its frame.
        const QPoint spots[] = {pages->mapTo(m_form1, QPoint(-4, 40)),
                                area.topLeft() + QPoint(1, 1), area.topRight() + QPoint(-1, 1),
                                area.bottomLeft() + QPoint(1, -1),
                                area.bottomRight() - QPoint(1, 1)};
        for (const QPoint spot : spots) {
            QVERIFY2(QColor(shown.pixel(spot)) == face,
                     qPrintable(QStringLiteral("page %1 at %2,%3: %4, the button face %5")
                                    .arg(index)
                                    .arg(spot.x())
                                    .arg(spot.y())
                                    .arg(QColor(shown.pixel(spot)).name(), face.name())));
        }
    }
}

void MainWindowTest::pageCommands_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::newRow("Lexikon from search") << 1 << "Lexikon1" << 0;
    QTest::newRow("Lexikon while showing") << 0 << "Lexikon1" << 0;
    QTest::newRow("Keresés") << 0 << "Keress1" << 1;
    QTest::newRow("Bemutatkozás") << 1 << "Bemutatkozs1" << 2;
}

void MainWindowTest::pageCommands()
{
    QFETCH(int, startPage);
    QFETCH(QString, action);
    QFETCH(int, expected);
    start();
    auto *pages = m_form1->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(startPage);
    QSignalSpy changes(pages, &QTabWidget::currentChanged);
    m_form1->findChild<QAction *>(action)->trigger();
    QCOMPARE(pages->currentIndex(), expected);
    QCOMPARE(changes.size(), startPage == expected ? 0 : 1);
}

void MainWindowTest::pageChangeMovesFocusIntoPage()
{
    start();
    m_form1->activateWindow();
    auto *edit = m_form1->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *grid = m_form1->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    m_form1->findChild<QAction *>(QStringLiteral("Keress1"))->trigger();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    m_form1->findChild<QAction *>(QStringLiteral("Lexikon1"))->trigger();
    QTRY_VERIFY(grid->hasFocus());
}

void MainWindowTest::gridFollowsListAndMovesIt()
{
    start();
    store::PoemList *list = &m_form1->DataSource1();
    auto *grid = m_form1->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    if (list->rowCount() < 2)
        QSKIP("needs at least two poems");
    QCOMPARE(grid->currentIndex().row(), 0);

    const QRect second = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(!list->bof());
    QVERIFY(!list->eof());

    list->last();
    QCOMPARE(grid->currentIndex().row(), list->currentRow());
    const int marked = PoemTableModel::MarkedRole;
    QVERIFY(grid->model()->headerData(list->currentRow(), Qt::Vertical, marked).toBool());
    QVERIFY(!grid->model()->headerData(0, Qt::Vertical, marked).toBool());
    list->first();
    QCOMPARE(grid->currentIndex().row(), 0);

    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
}

void MainWindowTest::doubleClickTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("currentAfter");
    QTest::newRow("second row") << "row" << int(Qt::LeftButton) << true << 1;
    QTest::newRow("title row") << "title" << int(Qt::LeftButton) << true << 0;
    QTest::newRow("indicator") << "indicator" << int(Qt::LeftButton) << true << 1;
    QTest::newRow("empty area") << "empty" << int(Qt::LeftButton) << true << 0;
    QTest::newRow("right button") << "empty" << int(Qt::RightButton) << false << 0;
}

void MainWindowTest::doubleClickTargets()
{
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(bool, opens);
    QFETCH(int, currentAfter);
    start();
    store::PoemList *list = &m_form1->DataSource1();
    if (list->rowCount() < 2)
        QSKIP("needs at least two poems");
    auto *grid = m_form1->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    QWidget *where = grid->viewport();
    QPoint point = grid->visualRect(grid->model()->index(1, 0)).center();
    if (target == QLatin1String("title")) {
        where = grid->horizontalHeader()->viewport();
        point = QPoint(20, grid->horizontalHeader()->height() / 2);
    } else if (target == QLatin1String("indicator")) {
        where = grid->verticalHeader()->viewport();
        point = QPoint(grid->verticalHeader()->width() / 2, grid->rowViewportPosition(1) + 5);
    } else if (target == QLatin1String("empty")) {
        point = QPoint(grid->viewport()->width() - 3, grid->viewport()->height() - 3);
    }

    bool opened = false;
    int shownRow = -1;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (QApplication::activeModalWidget() == m_form2) {
            opened = true;
            shownRow = list->currentRow();
            m_form2->close();
        }
    });
    closer.start();
    const auto mouse = Qt::MouseButton(button);
    QTest::mousePress(where, mouse, {}, point);
    QTest::mouseRelease(where, mouse, {}, point);
    QTest::mouseDClick(where, mouse, {}, point);
    QTest::qWait(50);
    QCOMPARE(opened, opens);
    if (opens) {
        QCOMPARE(shownRow, currentAfter);
        for (const char *button : {"BitBtn1", "BitBtn2"})
            QVERIFY(!m_form2->findChild<QWidget *>(QLatin1String(button))->isEnabled());
    }
}

void MainWindowTest::hintPanelFollowsPointer()
{
    start();
    auto *grid = m_form1->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    auto *page = m_form1->findChild<QWidget *>(QStringLiteral("TabSheet2"));
    QTest::mouseMove(grid->viewport(), QPoint(50, 50));
    QTRY_COMPARE(panel(0)->text(), QStringLiteral("Dupla klikk: aktuális tétel megtekintése."));
    QVERIFY(grid->toolTip().isEmpty());
    m_form1->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    QTest::mouseMove(page, QPoint(5, 5));
    QTRY_COMPARE(panel(0)->text(), QString());
}

void MainWindowTest::menuHintsReachPanel()
{
    start();
    auto *menu = m_form1->findChild<QMenu *>(QStringLiteral("Lehetsgek1"));
    QMenuBar *bar = m_form1->menuBar();
    // Passing over the menu bar opens nothing, and so shows no hint yet. (The move is sent as
    // the window system delivers it: a bare pointer move reaches the bar only that way here.)
    const QString before = panel(0)->text();
    const QPointF over = bar->actionGeometry(menu->menuAction()).center();
    QMouseEvent move(QEvent::MouseMove, over, bar->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::qWait(50);
    QVERIFY(!menu->isVisible());
    QCOMPARE(panel(0)->text(), before);
    bar->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    QTRY_COMPARE(panel(0)->text(), QStringLiteral("Kérem válasszon !"));
    menu->setActiveAction(m_form1->findChild<QAction *>(QStringLiteral("Kilps1")));
    QTRY_COMPARE(panel(0)->text(), QStringLiteral("Program hasznáéatának befejezése !"));
    menu->hide();
}

void MainWindowTest::clockPanel_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<bool>("timeShown");
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9)) << true;
    QTest::newRow("one ms past midnight")
        << QDateTime(QDate(2026, 3, 15), QTime(0, 0, 0, 1)) << true;
    QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 15), QTime(0, 0)) << false;
}

// The clock's timer ticks every second from the window's creation, and each tick writes the
// moment into the clock panel (how a moment is written is the date-time text's own test).
void MainWindowTest::clockPanel()
{
    QFETCH(QDateTime, moment);
    QFETCH(bool, timeShown);
    start();
    auto *timer = m_form1->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(panel(1)->text().isEmpty());

    m_form1->setClock([moment] { return moment; });
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    const QString date = QLocale::system().toString(moment.date(), QLocale::ShortFormat);
    const QString shown = panel(1)->text();
    QVERIFY2(shown.startsWith(date), qPrintable(shown));
    QCOMPARE(shown == date, !timeShown);
    if (timeShown) {
        const QString time = shown.mid(date.size());
        QVERIFY2(time.startsWith(u' ') &&
                     time.contains(moment.time().toString(QStringLiteral("mm"))) &&
                     time.contains(moment.time().toString(QStringLiteral("ss"))),
                 qPrintable(shown));
    }
}

void MainWindowTest::closeWindow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
}

void MainWindowTest::closeWindow()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    start();
    QVERIFY(QFileInfo::exists(workingCopy()));
    ModalAnswer box{QMessageBox::StandardButton(answer)};
    m_form1->close();
    QVERIFY(box.seen());
    QCOMPARE(box.boxes(), 1);
    QCOMPARE(box.caption(), QStringLiteral("Figyelem:"));
    QCOMPARE(box.text(), QStringLiteral("Biztosan be kívánja fejezni a program használatát ?"));
    QCOMPARE(box.icon(), QMessageBox::NoIcon);
    QCOMPARE(m_form1->isVisible(), !closes);
    QCOMPARE(QFileInfo::exists(workingCopy()), !closes);
    QCOMPARE(m_form1->DataSource1().isOpen(), !closes);
    QCOMPARE(panel(0)->text(),
             closes ? QString() : QStringLiteral("Program használatásan befejezése ?"));
    QCOMPARE(pendingExitCode(), closes ? 0 : -1);
}

void MainWindowTest::exitCommand_data()
{
    closeWindow_data();
}

void MainWindowTest::exitCommand()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    start();
    ModalAnswer box{QMessageBox::StandardButton(answer)};
    m_form1->findChild<QAction *>(QStringLiteral("Kilps1"))->trigger();
    QCOMPARE(box.boxes(), 1); // never a second question
    QCOMPARE(panel(0)->text(), QString());
    QCOMPARE(QFileInfo::exists(workingCopy()), !closes);
    QCOMPARE(m_form1->DataSource1().isOpen(), !closes);
    QCOMPARE(pendingExitCode(), closes ? 0 : -1);
    QCOMPARE(box.boxes(), 1);
}

void MainWindowTest::showCountsPoems()
{
    start();
    auto *count = m_form1->findChild<QLabel *>(QStringLiteral("Label12"));
    auto *edit = m_form1->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QCOMPARE(count->text(), QString::number(m_form1->DataSource1().poemCount()));
    QVERIFY(m_form1->DataSource1().poemCount() > 0);
    QCOMPARE(edit->text(), QString());
}

void MainWindowTest::startupFailureEndsProgram_data()
{
    QTest::addColumn<QString>("disturbance");
    QTest::addColumn<QString>("message");
    QTest::newRow("no embedded database") << "no database"
                                          << "Hiba történt - 1 !";
    QTest::newRow("a directory of that name") << "directory"
                                              << "Hiba történt - 2 !";
#ifndef Q_OS_WIN
    // On Windows nobody can delete the copy while the program holds it.
    QTest::newRow("file gone after writing") << "vanishes"
                                             << "Nem található az adatállomány !";
#endif
    QTest::newRow("not a database") << "not a database"
                                    << "Adatállomány nem nyitható meg !";
    QTest::newRow("no poem table") << "no poem table"
                                   << "Lekérdezés nem hajtható végre !";
}

// Each failing step of start-up shows its one message, never opens the window for use and
// ends the program with status 1.
void MainWindowTest::startupFailureEndsProgram()
{
    QFETCH(QString, disturbance);
    QFETCH(QString, message);
    QByteArray bytes = disturbance == QLatin1String("not a database")
                           ? QByteArray("These bytes are no database at all.\n").repeated(200)
                           : QByteArray();
    if (disturbance == QLatin1String("no poem table")) {
        const QString path = m_window->dir().filePath(QStringLiteral("empty.db"));
        QVERIFY(testsupport::writeAnthologyFile(path, {}, false).isEmpty());
        bytes = testsupport::readFile(path);
    }
    if (disturbance == QLatin1String("directory"))
        QVERIFY(QDir::current().mkdir(QStringLiteral("Tarnivel.db")));
    const auto source = [&]() -> std::optional<QByteArrayView> {
        if (disturbance == QLatin1String("no database"))
            return std::nullopt;
        if (!bytes.isEmpty())
            return QByteArrayView(bytes);
        return platform::embeddedItem(QStringLiteral("Resource_1"));
    };
    const auto afterWrite = [&] {
        if (disturbance == QLatin1String("vanishes"))
            QFile::remove(workingCopy());
    };
    ModalAnswer box{QMessageBox::Ok};
    QVERIFY(!m_window->start(source, afterWrite));
    m_form1 = &m_window->form();
    QCOMPARE(box.boxes(), 1);
    QCOMPARE(box.text(), message);
    QCOMPARE(box.caption(), platform::applicationTitle());
    QCOMPARE(box.icon(), QMessageBox::NoIcon);
    QVERIFY(m_form1->startupFailed());
    QVERIFY(!m_form1->isVisible());
    QCOMPARE(m_form1->findChild<QLabel *>(QStringLiteral("Label12"))->text(), QStringLiteral("0"));
    QCOMPARE(pendingExitCode(), 1);
    QCOMPARE(box.boxes(), 1);
}

void MainWindowTest::paletteColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light desktop") << false;
    QTest::newRow("dark desktop") << true;
}

// The program's fixed colours (blue cells, teal and purple lines) stay as they are on a light
// desktop and stay readable on a dark one; the system colours follow the palette.
void MainWindowTest::paletteColours()
{
    QFETCH(bool, dark);
    const QPalette original = QApplication::palette();
    start();
    QApplication::setPalette(dark ? testsupport::darkPalette()
                                  : QApplication::style()->standardPalette());
    QCoreApplication::processEvents(); // the change reaches the windows as a posted event
    const QPalette palette = QApplication::palette();
    auto *grid = m_form1->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    const QColor cells = grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>();
    const auto label = [this](const char *name) {
        return m_form1->findChild<QLabel *>(QLatin1String(name));
    };
    const QColor teal = label("Label3")->palette().color(QPalette::WindowText);
    const QColor purple = label("Label13")->palette().color(QPalette::WindowText);
    if (dark) {
        QVERIFY(platform::contrastRatio(cells, palette.color(QPalette::Base)) >= 3.0);
        QVERIFY(platform::contrastRatio(teal, palette.color(QPalette::Window)) >= 3.0);
        QVERIFY(platform::contrastRatio(purple, palette.color(QPalette::Window)) >= 3.0);
    } else {
        QCOMPARE(cells, QColor(Qt::blue));
        QCOMPARE(teal, QColor(0, 128, 128));
        QCOMPARE(purple, QColor(128, 0, 128));
    }
    QCOMPARE(label("Label1")->palette().color(label("Label1")->foregroundRole()),
             palette.color(QPalette::Link));
    QCOMPARE(label("Label2")->palette().color(label("Label2")->foregroundRole()),
             palette.color(QPalette::Highlight));

    // Pictures of each page under this palette, to be looked at by eye.
    const QString folder = QStringLiteral(TARNIVEL_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    auto *pages = m_form1->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        m_form1->grab().save(
            QStringLiteral("%1/%2-page%3.png")
                .arg(folder, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                .arg(page));
    }
    QApplication::setPalette(original);
    QCoreApplication::processEvents();
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
