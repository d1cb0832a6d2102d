#include "viewerfixture.h"

#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include "platform/widgets/hintrouter.h"
#include "tests/support/madeupanthology.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using viewertest::controls;

namespace {

DBNavigator::Button buttonFor(QChar letter)
{
    return DBNavigator::Button(u"fpnl"_s.indexOf(letter));
}

// The viewer's keys for first, prior, next and last, as a screen reader user finds them named.
struct Key
{
    QKeyCombination combination;
    QString name;
};

Key keyFor(DBNavigator::Button which)
{
    static const Key keys[DBNavigator::ButtonCount] = {
        {Qt::ALT | Qt::Key_Home, u"Alt+Home"_s},
        {Qt::CTRL | Qt::Key_PageUp, u"Ctrl+Page Up"_s},
        {Qt::CTRL | Qt::Key_PageDown, u"Ctrl+Page Down"_s},
        {Qt::ALT | Qt::Key_End, u"Alt+End"_s},
    };
    return keys[which];
}

// Presses the key as the keyboard does, to whatever has the focus in the window.
void pressKey(QWidget *window, DBNavigator::Button which)
{
    const QKeyCombination key = keyFor(which).combination;
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

// One step of a walk: the button pressed (f, p, n, l; '-' for none), then the navigator's
// states and the list's current row.
struct Step
{
    QChar button;
    QString states;
    int row;
};

// "n 1111 1" per step, steps separated by commas.
std::vector<Step> parseWalk(const QString &walk)
{
    std::vector<Step> steps;
    for (const QString &step : walk.split(u',')) {
        const QStringList parts = step.trimmed().split(u' ');
        steps.push_back({parts.at(0).at(0), parts.at(1), parts.at(2).toInt()});
    }
    return steps;
}

// Holds the left mouse button down on a button for a while, counting the list's moves.
class Hold
{
public:
    Hold(QToolButton *button, store::PoemList &list)
        : m_button(button), m_moves(&list, &store::PoemList::currentChanged)
    {
        QTest::mousePress(m_button, Qt::LeftButton);
    }
    void release() { QTest::mouseRelease(m_button, Qt::LeftButton); }
    int moves() const { return int(m_moves.count()); }

private:
    QToolButton *m_button;
    QSignalSpy m_moves;
};

} // namespace

class DBNavigatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statesFollowTheList_data();
    void statesFollowTheList();
    void keysFollowTheButtons_data();
    void keysFollowTheButtons();
    void holdingRepeats_data();
    void holdingRepeats();
    void repeatStopsWhenDisabled();
    void hints_data();
    void hints();
    void noOtherControlHasAHint();
};

void DBNavigatorTest::statesFollowTheList_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("walk");

    QTest::newRow("no rows") << 0 << u"- 0000 -1, n 0000 -1, l 0000 -1, p 0000 -1, f 0000 -1"_s;
    QTest::newRow("one row: the pairs swap, the row stays")
        << 1 << u"- 0011 0, n 1100 0, p 0011 0, l 1100 0, f 0011 0, l 1100 0, p 0011 0"_s;
    QTest::newRow("many rows: ends")
        << 5 << u"- 0011 0, n 1111 1, l 1100 4, n 1100 4, p 1111 3, f 0011 0, p 0011 0"_s;
    QTest::newRow("many rows: stepping past the ends")
        << 3 << u"- 0011 0, n 1111 1, n 1111 2, n 1100 2, p 1111 1, p 1111 0, p 0011 0"_s;
    QTest::newRow("many rows: first and last from the middle")
        << 5 << u"- 0011 0, n 1111 1, n 1111 2, f 0011 0, n 1111 1, l 1100 4"_s;
}

// The buttons are pressed as the user presses them; a disabled one does nothing.
void DBNavigatorTest::statesFollowTheList()
{
    QFETCH(int, rows);
    QFETCH(QString, walk);

    viewertest::FixtureAnthology anthology(testsupport::numberedRows(rows));
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    store::PoemList &list = anthology.poems();
    TForm2 viewer(list);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    int number = 0;
    for (const Step &step : parseWalk(walk)) {
        if (step.button != u'-')
            QTest::mouseClick(controls(viewer).DBNavigator1->button(buttonFor(step.button)),
                              Qt::LeftButton);
        const QString where = u"step %1 (%2)"_s.arg(number++).arg(step.button);
        QVERIFY2(
            viewertest::buttonStates(controls(viewer).DBNavigator1) == step.states,
            qPrintable(where + u": "_s + viewertest::buttonStates(controls(viewer).DBNavigator1)));
        QVERIFY2(list.currentRow() == step.row, qPrintable(where));
    }

    list.close();
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"0000"_s);
}

void DBNavigatorTest::keysFollowTheButtons_data()
{
    statesFollowTheList_data();
}

// The same walks by the viewer's keys, pressed in the text box that holds the focus: each key
// moves the list as its button does, and while the button is disabled the key moves nothing.
void DBNavigatorTest::keysFollowTheButtons()
{
    QFETCH(int, rows);
    QFETCH(QString, walk);

    viewertest::FixtureAnthology anthology(testsupport::numberedRows(rows));
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    store::PoemList &list = anthology.poems();
    TForm2 viewer(list);
    viewer.show();
    viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QTRY_COMPARE(QApplication::focusWidget(), controls(viewer).Memo1);

    int number = 0;
    for (const Step &step : parseWalk(walk)) {
        const QString where = u"step %1 (%2)"_s.arg(number++).arg(step.button);
        if (step.button != u'-') {
            const DBNavigator::Button which = buttonFor(step.button);
            const bool enabled = controls(viewer).DBNavigator1->button(which)->isEnabled();
            QSignalSpy moves(&list, &store::PoemList::currentChanged);
            pressKey(&viewer, which);
            QVERIFY2(enabled || moves.isEmpty(), qPrintable(where + u": disabled, yet moved"_s));
        }
        QVERIFY2(
            viewertest::buttonStates(controls(viewer).DBNavigator1) == step.states,
            qPrintable(where + u": "_s + viewertest::buttonStates(controls(viewer).DBNavigator1)));
        QVERIFY2(list.currentRow() == step.row, qPrintable(where));
    }
    QCOMPARE(QApplication::focusWidget(), controls(viewer).Memo1);
}

void DBNavigatorTest::holdingRepeats_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("repeats");

    QTest::newRow("next") << u"n"_s << 0 << 1 << true;
    QTest::newRow("prior") << u"p"_s << 59 << -1 << true;
    QTest::newRow("first") << u"f"_s << 30 << -1 << false;
    QTest::newRow("last") << u"l"_s << 30 << 1 << false;
}

// Prior and next step while held: the first repeat after 400 ms, then every 100 ms, and one
// more step on release. First and last act once, on release.
void DBNavigatorTest::holdingRepeats()
{
    QFETCH(QString, button);
    QFETCH(int, startRow);
    QFETCH(int, direction);
    QFETCH(bool, repeats);

    viewertest::FixtureAnthology anthology(testsupport::numberedRows(60));
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    store::PoemList &list = anthology.poems();
    TForm2 viewer(list);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    list.moveTo(startRow);
    QCOMPARE(list.currentRow(), startRow);

    QElapsedTimer clock;
    clock.start();
    Hold hold(controls(viewer).DBNavigator1->button(buttonFor(button.at(0))), list);
    QTest::qWait(250);
    QCOMPARE(hold.moves(), 0);
    QTest::qWait(int(1000 - clock.elapsed()));
    const int held = hold.moves();
    const qint64 heldMs = clock.elapsed();
    hold.release();

    if (!repeats) {
        QCOMPARE(held, 0);
        QCOMPARE(list.currentRow(), direction < 0 ? 0 : 59);
        return;
    }
    // Steps at 400, 500, ... ms; a slow machine may take fewer, never more.
    const int most = int((heldMs - 400) / 100) + 1;
    QVERIFY2(held >= 3 && held <= most, qPrintable(u"%1 steps in %2 ms"_s.arg(held).arg(heldMs)));
    QCOMPARE(hold.moves(), held + 1);
    QCOMPARE(list.currentRow(), startRow + direction * (held + 1));
}

void DBNavigatorTest::repeatStopsWhenDisabled()
{
    viewertest::FixtureAnthology anthology(testsupport::numberedRows(3));
    QVERIFY2(anthology.error().isEmpty(), qPrintable(anthology.error()));
    store::PoemList &list = anthology.poems();
    TForm2 viewer(list);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QToolButton *next = controls(viewer).DBNavigator1->button(DBNavigator::Next);

    // To the second and the third row, then at-end: next is disabled and lets go.
    Hold hold(next, list);
    QTRY_COMPARE_WITH_TIMEOUT(hold.moves(), 3, 3000);
    QCOMPARE(list.currentRow(), 2);
    QVERIFY(list.eof());
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"1100"_s);
    QVERIFY(!next->isDown());
    QTest::qWait(400);
    hold.release();
    QCOMPARE(hold.moves(), 3);

    // Enabled again, it does not take up the repeat by itself.
    QTest::mouseClick(controls(viewer).DBNavigator1->button(DBNavigator::Prior), Qt::LeftButton);
    QCOMPARE(viewertest::buttonStates(controls(viewer).DBNavigator1), u"1111"_s);
    QTest::qWait(500);
    QCOMPARE(hold.moves(), 4);
    QCOMPARE(list.currentRow(), 1);
}

void DBNavigatorTest::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<int>("which");

    QTest::newRow("first") << u"nbFirst"_s << u"Első rekord"_s << u"Első rekord !"_s
                           << int(DBNavigator::First);
    QTest::newRow("prior") << u"nbPrior"_s << u"Előző rekord"_s << u"Előző rekord !"_s
                           << int(DBNavigator::Prior);
    QTest::newRow("next") << u"nbNext"_s << u"Következő rekord"_s << u"Következő rekord !"_s
                          << int(DBNavigator::Next);
    QTest::newRow("last") << u"nbLast"_s << u"Utolsó rekord"_s << u"Utolsó rekord !"_s
                          << int(DBNavigator::Last);
}

// The short part is the tooltip; the long part reaches the program's hint router as the
// pointer enters the button, enabled or not. A screen reader reads the short part as the
// button's name and finds its key in the description.
void DBNavigatorTest::hints()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    QFETCH(int, which);

    QStringList routed;
    platform::HintRouter router([&routed](const QString &hint) { routed.append(hint); });
    store::PoemList closed;
    TForm2 viewer(closed);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto *button = controls(viewer).DBNavigator1->findChild<QToolButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), toolTip);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), toolTip);
    QCOMPARE(accessible->text(QAccessible::Description),
             u"Gyorsbillentyű: "_s + keyFor(DBNavigator::Button(which)).name);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(!button->isEnabled());

    const QPointF inside(5, 5);
    QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
    QApplication::sendEvent(button, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QCOMPARE(routed, (QStringList{statusTip, QString()}));
}

void DBNavigatorTest::noOtherControlHasAHint()
{
    store::PoemList closed;
    TForm2 viewer(closed);
    const QList<QToolButton *> navigation =
        controls(viewer).DBNavigator1->findChildren<QToolButton *>();
    QCOMPARE(navigation.size(), 4);
    for (QWidget *control : viewer.findChildren<QWidget *>()) {
        if (navigation.contains(control))
            continue;
        QVERIFY2(control->statusTip().isEmpty() && control->toolTip().isEmpty(),
                 qPrintable(control->objectName()));
    }
    QVERIFY(viewer.statusTip().isEmpty() && viewer.toolTip().isEmpty());
}

QTEST_MAIN(DBNavigatorTest)
#include "dbnavigator_test.moc"
