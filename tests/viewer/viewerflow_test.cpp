#include "viewerfixture.h"

#include "app/program.h"
#include "ui/main/tform1.h"
#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include "platform/look/designfont.h"
#include "store/poemqueries.h"
#include "tests/support/currentdirectory.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using viewertest::controls;

// The two windows as the program wires them, over the program's own anthology: the main
// window opens it from the current directory when it is shown, and a double click in its
// grid shows the viewer modally.
class ViewerFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void doubleClickOpensOnThatRow_data();
    void doubleClickOpensOnThatRow();
    void emptySearchOpensEmptyViewer();
    void pictureButtonsDisabledAtEveryShowing();
    void escapeDoesNotClose();
    void enterOnGridOpensViewer_data();
    void enterOnGridOpensViewer();
    void keysStepThroughPoems();
    void gridStaysOnLastShownPoem_data();
    void gridStaysOnLastShownPoem();
    void searchWhileHiddenShowsAtNextOpening();
    void navigatorHintsReachMainPanel();

private:
    store::PoemList &list() { return m_program->form1().DataSource1(); }
    QTableView *grid() const { return m_form1->findChild<QTableView *>(u"DBGrid1"_s); }
    QPoint cellCentre(int row) const;
    // Double-clicks the given row of the grid (or, for -1, below its rows) and runs inspect
    // while the viewer is up.
    bool openViewer(int row, const std::function<void(TForm2 &)> &inspect);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::CurrentDirectory> m_start;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form1 = nullptr;
    TForm2 *m_form2 = nullptr;
};

void ViewerFlowTest::initTestCase()
{
    platform::loadDesignFonts();
}

void ViewerFlowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_start = std::make_unique<testsupport::CurrentDirectory>(m_dir->path());
    QVERIFY(m_start->entered());
    m_program = std::make_unique<Program>();
    m_form1 = &m_program->form1();
    m_form2 = &m_program->form2();
    m_form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form1));
    QVERIFY(!m_form1->startupFailed());
    QVERIFY2(list().rowCount() >= 2, "the shipped anthology has at least two poems");
}

void ViewerFlowTest::cleanup()
{
    m_program.reset();
    m_form1 = nullptr;
    m_form2 = nullptr;
    m_start.reset();
    m_dir.reset();
}

QPoint ViewerFlowTest::cellCentre(int row) const
{
    QTableView *view = grid();
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

bool ViewerFlowTest::openViewer(int row, const std::function<void(TForm2 &)> &inspect)
{
    QTableView *view = grid();
    const QPoint where = row >= 0 ? cellCentre(row) : QPoint(20, view->viewport()->height() - 3);
    return viewertest::whileModal([&] { viewertest::doubleClick(view->viewport(), where); },
                                  inspect);
}

void ViewerFlowTest::doubleClickOpensOnThatRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("states");

    // A click on the current row does not move it, so at-start stays set.
    QTest::newRow("first row") << 0 << u"0011"_s;
    QTest::newRow("second row") << 1 << u"1111"_s;
    QTest::newRow("last row read") << -2 << u"1111"_s;
}

void ViewerFlowTest::doubleClickOpensOnThatRow()
{
    QFETCH(int, row);
    QFETCH(QString, states);
    if (row == -2)
        row = list().rowCount() - 1;

    struct Seen
    {
        QString caption, title, date, states;
        bool photo = true, speaker = true;
        int lines = 0;
    } seen;
    QVERIFY(openViewer(row, [&seen](TForm2 &viewer) {
        seen = {viewer.windowTitle(),
                controls(viewer).Label1->text(),
                controls(viewer).Label2->text(),
                viewertest::buttonStates(controls(viewer).DBNavigator1),
                controls(viewer).BitBtn1->isEnabled(),
                controls(viewer).BitBtn2->isEnabled(),
                controls(viewer).Memo1->blockCount()};
    }));
    QCOMPARE(list().currentRow(), row);
    QCOMPARE(seen.caption, u" Találat:"_s);
    QCOMPARE(seen.title, list().title(row));
    QCOMPARE(seen.date, list().date(row));
    QCOMPARE(seen.lines,
             int(QString(list().text(row)).replace(u"\r\n"_s, u"\n"_s).count(u'\n')) + 1);
    QCOMPARE(seen.states, states);
    QVERIFY(!seen.photo);
    QVERIFY(!seen.speaker);
}

void ViewerFlowTest::emptySearchOpensEmptyViewer()
{
    store::searchPoems(list(), u"ilyen szó egyik versben sincs §"_s);
    QVERIFY(list().isOpen());
    QVERIFY(list().isEmpty());

    QString title = u"?"_s, date = u"?"_s, text = u"?"_s, states, caption;
    bool pictures = true;
    QVERIFY(openViewer(-1, [&](TForm2 &viewer) {
        caption = viewer.windowTitle();
        title = controls(viewer).Label1->text();
        date = controls(viewer).Label2->text();
        text = controls(viewer).Memo1->toPlainText();
        states = viewertest::buttonStates(controls(viewer).DBNavigator1);
        pictures = controls(viewer).BitBtn1->isEnabled() || controls(viewer).BitBtn2->isEnabled();
    }));
    QCOMPARE(caption, u" Találat:"_s);
    QVERIFY(title.isEmpty());
    QVERIFY(date.isEmpty());
    QVERIFY(text.isEmpty());
    QCOMPARE(states, u"0000"_s);
    QVERIFY(!pictures);
}

// Nothing else ever enables them, yet each showing disables them again; the same window
// comes back every time.
void ViewerFlowTest::pictureButtonsDisabledAtEveryShowing()
{
    const QPointer<TForm2> viewer(m_form2);
    for (int showing = 1; showing <= 3; ++showing) {
        controls(*m_form2).BitBtn1->setEnabled(true);
        controls(*m_form2).BitBtn2->setEnabled(true);
        TForm2 *shown = nullptr;
        bool enabled = true;
        QVERIFY(openViewer(showing % 2, [&](TForm2 &up) {
            shown = &up;
            enabled = controls(up).BitBtn1->isEnabled() || controls(up).BitBtn2->isEnabled();
        }));
        QVERIFY2(!enabled, qPrintable(u"showing %1"_s.arg(showing)));
        QCOMPARE(shown, m_form2);
        QVERIFY(viewer);
        QVERIFY(!m_form2->isVisible());
    }
}

void ViewerFlowTest::escapeDoesNotClose()
{
    bool stillUp = false;
    QVERIFY(openViewer(0, [&](TForm2 &viewer) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &viewer,
                        Qt::Key_Escape);
        QTest::keyClick(&viewer, Qt::Key_Escape);
        QCoreApplication::processEvents();
        stillUp = viewer.isVisible() && QApplication::activeModalWidget() == &viewer;
    }));
    QVERIFY(stillUp);
}

void ViewerFlowTest::enterOnGridOpensViewer_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("opens");

    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << false;
}

// Enter on the grid runs the double click's handler: the viewer comes up on the current row
// with its picture buttons disabled.
void ViewerFlowTest::enterOnGridOpensViewer()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, opens);

    m_form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form1));
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
    grid()->setCurrentIndex(grid()->model()->index(1, 1));
    QCOMPARE(list().currentRow(), 1);
    controls(*m_form2).BitBtn1->setEnabled(true);
    controls(*m_form2).BitBtn2->setEnabled(true);

    QString title;
    bool pictures = true;
    const bool shown = viewertest::whileModal(
        [&] {
            QTest::keyClick(grid(), Qt::Key(key), modifiers);
            QCoreApplication::processEvents();
        },
        [&](TForm2 &viewer) {
            title = controls(viewer).Label1->text();
            pictures =
                controls(viewer).BitBtn1->isEnabled() || controls(viewer).BitBtn2->isEnabled();
        });
    QCOMPARE(shown, opens);
    QCOMPARE(list().currentRow(), 1);
    if (opens) {
        QCOMPARE(title, list().title(1));
        QVERIFY(!pictures);
    }
}

// With the keyboard alone: the viewer opens by Enter and its keys step through the list from
// the text box, which has the focus; the grid then stays on the poem last shown.
void ViewerFlowTest::keysStepThroughPoems()
{
    m_form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form1));
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());

    QStringList shown;
    int rows = 0;
    bool memoAtEnd = false;
    QVERIFY(viewertest::whileModal(
        [&] { QTest::keyClick(grid(), Qt::Key_Return); },
        [&](TForm2 &viewer) {
            QTRY_VERIFY(viewer.isActiveWindow());
            QCOMPARE(QApplication::focusWidget(), controls(viewer).Memo1);
            const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
                shown.append(controls(viewer).Label1->text());
            };
            press(Qt::Key_PageDown, Qt::ControlModifier);
            press(Qt::Key_PageDown, Qt::ControlModifier);
            press(Qt::Key_PageUp, Qt::ControlModifier);
            press(Qt::Key_End, Qt::AltModifier);
            rows = list().rowCount();
            press(Qt::Key_PageUp, Qt::ControlModifier);
            press(Qt::Key_Home, Qt::AltModifier);
            press(Qt::Key_PageDown, Qt::ControlModifier);
            // The text box's own keys stay its own: they scroll the text, not the list.
            press(Qt::Key_End, Qt::ControlModifier);
            press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
            press(Qt::Key_PageDown, Qt::NoModifier);
            memoAtEnd = controls(viewer).Memo1->textCursor().atEnd();
        }));
    QVERIFY(memoAtEnd);
    QVERIFY(rows >= 2);
    QCOMPARE(shown,
             (QStringList{list().title(1), list().title(2), list().title(1), list().title(rows - 1),
                          list().title(rows - 2), list().title(0), list().title(1), list().title(1),
                          list().title(1), list().title(1)}));
    QCOMPARE(list().currentRow(), 1);
    QCOMPARE(grid()->currentIndex().row(), 1);
}

void ViewerFlowTest::gridStaysOnLastShownPoem_data()
{
    QTest::addColumn<QString>("presses");
    QTest::newRow("next") << u"n"_s;
    QTest::newRow("last") << u"l"_s;
    QTest::newRow("last, prior") << u"lp"_s;
    QTest::newRow("next, first") << u"nf"_s;
}

void ViewerFlowTest::gridStaysOnLastShownPoem()
{
    QFETCH(QString, presses);

    QString lastShown;
    QVERIFY(openViewer(0, [&](TForm2 &viewer) {
        for (const QChar press : presses) {
            const auto which = DBNavigator::Button(u"fpnl"_s.indexOf(press));
            QTest::mouseClick(controls(viewer).DBNavigator1->button(which), Qt::LeftButton);
        }
        lastShown = controls(viewer).Label1->text();
    }));
    const QModelIndex current = grid()->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(current.row(), list().currentRow());
    QCOMPARE(current.siblingAtColumn(0).data().toString(), lastShown);
    QCOMPARE(list().title(list().currentRow()), lastShown);
}

void ViewerFlowTest::searchWhileHiddenShowsAtNextOpening()
{
    QVERIFY(openViewer(0, [](TForm2 &) {}));
    const QString wanted = list().title(1);
    store::searchPoems(list(), wanted);
    QVERIFY(!list().isEmpty());
    QCOMPARE(controls(*m_form2).Label1->text(), list().title(0));

    QString title;
    QVERIFY(openViewer(0, [&](TForm2 &viewer) { title = controls(viewer).Label1->text(); }));
    QCOMPARE(title, list().title(0));
    QVERIFY(title.contains(wanted) || list().date(0).contains(wanted) ||
            list().text(0).contains(wanted));
}

// The viewer has no status bar: its navigator's long hints go to the main window's panel.
void ViewerFlowTest::navigatorHintsReachMainPanel()
{
    auto *panel = m_form1->findChild<QLabel *>(u"StatusBar1Panel0"_s);
    QVERIFY(panel);
    QStringList shown;
    QVERIFY(openViewer(1, [&](TForm2 &viewer) {
        for (int which = DBNavigator::First; which < DBNavigator::ButtonCount; ++which) {
            QToolButton *button = controls(viewer).DBNavigator1->button(DBNavigator::Button(which));
            const QPointF inside(5, 5);
            QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
            QApplication::sendEvent(button, &enter);
            shown.append(panel->text());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
        }
        shown.append(panel->text());
    }));
    QCOMPARE(shown, (QStringList{u"Első rekord !"_s, u"Előző rekord !"_s, u"Következő rekord !"_s,
                                 u"Utolsó rekord !"_s, QString()}));
}

QTEST_MAIN(ViewerFlowTest)
#include "viewerflow_test.moc"
