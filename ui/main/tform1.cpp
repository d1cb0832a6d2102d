#include "tform1.h"

#include "dbgrid.h"
#include "linklabel.h"
#include "poemtablemodel.h"
#include "startupmessages.h"
#include "ui/viewer/tform2.h"

#include "platform/desktop/frameextents.h"
#include "platform/look/designfont.h"
#include "platform/widgets/accesskeys.h"
#include "platform/widgets/datetimetext.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/hintrouter.h"
#include "platform/widgets/hints.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/pagecontrol.h"
#include "platform/widgets/screencursor.h"
#include "platform/widgets/terminate.h"
#include "store/anthology.h"
#include "store/poemlist.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int clientWidth = 702;
constexpr int clientHeight = 552;
constexpr int statusBarHeight = 19;

} // namespace

TForm1::TForm1(store::Anthology &anthology, QWidget *parent)
    : QMainWindow(parent), m_anthology(anthology), FDQuery1(anthology.poems())
{
    setObjectName(QStringLiteral("Form1"));
    FDQuery1.setObjectName(QStringLiteral("FDQuery1"));
    createFrame();
    createListPage();
    createSearchPage();
    createAboutPage();
    createMenu();
    createStatusBar();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_waitPointer = new platform::WaitPointer(this);
    connect(&FDQuery1, &store::PoemList::statementStarted, m_waitPointer,
            &platform::WaitPointer::statementStarted);
    connect(&FDQuery1, &store::PoemList::statementFinished, m_waitPointer,
            &platform::WaitPointer::statementFinished);
    m_hintRouter =
        new platform::HintRouter([this](const QString &hint) { setHintPanel(hint); }, this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    platform::connectGuarded(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::createFrame()
{
    setWindowTitle(QStringLiteral("Tarnivel összes költeménye:"));
    // Fixed in size: on Windows a thin frame rather than a sizing one, as the message boxes
    // have, so that no window manager under Wine takes the window for one it may maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(platform::designFont(11));
    setBackgroundRole(QPalette::Button);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(clientWidth, clientHeight - statusBarHeight);
    setCentralWidget(client);

    PageControl1 = new platform::PageControl(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 681, 514);
    const QString pages[] = {QStringLiteral("Lexikon"), QStringLiteral("Keresés"),
                             QStringLiteral("Bemutatkozás")};
    QWidget **sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3};
    for (int i = 0; i < 3; ++i) {
        *sheets[i] = new QWidget(PageControl1);
        (*sheets[i])->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(*sheets[i], pages[i]);
    }
}

void TForm1::createMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    const QStringList bar = platform::withAccessKeys({QStringLiteral("Lehetőségek")});
    Lehetsgek1 = menuBar()->addMenu(bar.at(0));
    Lehetsgek1->setObjectName(QStringLiteral("Lehetsgek1"));
    // The drop-down is a window of its own, which the main window's face does not reach.
    Lehetsgek1->setFont(platform::designFont(11));
    Lehetsgek1->menuAction()->setObjectName(QStringLiteral("Lehetsgek1Action"));
    platform::applyHint(Lehetsgek1->menuAction(), QStringLiteral("Kérem válasszon !"));
    // The menu bar item's own hint shows as its drop-down opens: reported by the drop-down once
    // it is up, so that the control the pointer leaves for it cannot empty the panel after it.
    connect(Lehetsgek1, &QMenu::aboutToShow, this, [this] {
        QMetaObject::invokeMethod(
            Lehetsgek1, [this] { Lehetsgek1->menuAction()->showStatusText(Lehetsgek1); },
            Qt::QueuedConnection);
    });

    const QStringList items = platform::withAccessKeys(
        {QStringLiteral("Lexikon"), QStringLiteral("Keresés"), QStringLiteral("Bemutatkozás"),
         QString(), QStringLiteral("Kilépés")});
    auto addItem = [this, &items](int index, const char *name, const QString &hint,
                                  void (TForm1::*handler)()) {
        QAction *action = Lehetsgek1->addAction(items.at(index));
        action->setObjectName(QLatin1String(name));
        platform::applyHint(action, hint);
        platform::connectGuarded(action, &QAction::triggered, this, handler);
        return action;
    };
    Lexikon1 =
        addItem(0, "Lexikon1", QStringLiteral("Adatok megtekintése !"), &TForm1::Lexikon1Click);
    Keress1 = addItem(1, "Keress1", QStringLiteral("Adatok keresése !"), &TForm1::Keress1Click);
    Bemutatkozs1 =
        addItem(2, "Bemutatkozs1", QStringLiteral("Névjegy !"), &TForm1::Bemutatkozs1Click);
    N1 = Lehetsgek1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Kilps1 = addItem(4, "Kilps1", QStringLiteral("Program hasznáéatának befejezése !"),
                     &TForm1::Kilps1Click);
}

void TForm1::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedSize(clientWidth, statusBarHeight);
    m_hintPanel = new QLabel(bar);
    m_hintPanel->setObjectName(QStringLiteral("StatusBar1Panel0"));
    m_hintPanel->setFixedWidth(500);
    m_hintPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_clockPanel = new QLabel(bar);
    m_clockPanel->setObjectName(QStringLiteral("StatusBar1Panel1"));
    m_clockPanel->setFixedWidth(200);
    m_clockPanel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_hintPanel);
    bar->addWidget(m_clockPanel);
}

void TForm1::setHintPanel(const QString &text)
{
    m_hintPanel->setText(text);
}

void TForm1::selectPage(int index)
{
    PageControl1->setCurrentIndex(index);
}

void TForm1::setVisible(bool visible)
{
    if (visible && !m_shown) {
        m_shown = true;
        // The fixed size is settled first: the window manager's frame depends on it.
        adjustSize();
        const platform::FrameExtents frame(this);
        platform::guarded([this] { FormShow(); });
        if (m_startupFailed)
            return; // the program is ending; the window never opens for use
        adjustSize();
        placeCentred(frame.margins());
    }
    QMainWindow::setVisible(visible);
}

void TForm1::placeCentred(std::optional<QMargins> frame)
{
    // Without the window manager's answer the frame is not known before the first showing;
    // the window is centred by its client area instead.
    if (const QScreen *screen = this->screen())
        platform::placeCentred(*this, *screen, frame.value_or(QMargins()));
}

void TForm1::FormShow()
{
    OpenAnthology();
    Edit1->clear();
    Label12->setText(QStringLiteral("0"));
    showPoemCount();
    selectPage(0);
}

bool TForm1::OpenAnthology()
{
    const store::OpenFailure failure = m_anthology.open();
    v_prdir = m_anthology.startDirectory();
    if (failure == store::OpenFailure::None)
        return true;
    platform::showPlainMessage(startupMessage(failure));
    m_startupFailed = true;
    platform::requestTerminate(1);
    return false;
}

void TForm1::CloseAnthology()
{
    m_anthology.close();
}

QMessageBox::StandardButton TForm1::ConfirmExit()
{
    m_hintPanel->setText(QStringLiteral("Program használatásan befejezése ?"));
    // The question's own loop does not update the current hint, so the question stays in
    // the panel until the pointer reaches something with another hint.
    const platform::HintRouter::Pause pause(*m_hintRouter);
    return platform::askYesNo(
        this, QStringLiteral("Figyelem:"),
        QStringLiteral("Biztosan be kívánja fejezni a program használatát ?"));
}

bool TForm1::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The About page's fixed colours are fitted again when the desktop's palette changes.
    if (event->type() == QEvent::ApplicationPaletteChange)
        retintAboutPage();
    return handled;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    platform::guarded([this, event] { FormClose(event); });
}

void TForm1::FormClose(QCloseEvent *event)
{
    if (ConfirmExit() == QMessageBox::No) {
        event->ignore();
        return;
    }
    m_hintPanel->clear();
    CloseAnthology();
    event->accept();
    // The main window's close ends the program.
    platform::requestTerminate(0);
}

void TForm1::Kilps1Click()
{
    if (ConfirmExit() == QMessageBox::Yes) {
        CloseAnthology();
        platform::requestTerminate(0);
    }
    m_hintPanel->clear();
}

void TForm1::Lexikon1Click()
{
    selectPage(0);
}

void TForm1::Keress1Click()
{
    selectPage(1);
}

void TForm1::Bemutatkozs1Click()
{
    selectPage(2);
}

void TForm1::Timer1Timer()
{
    m_clockPanel->setText(platform::dateTimeText(m_now()));
}
