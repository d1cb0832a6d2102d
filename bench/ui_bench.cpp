// The windows over the store: stepping through the poems in the viewer, the longest poem,
// and the grid's first screen on the shipped and the hundredfold anthology. Ours and its
// floor are timed in turns; a figure "with repaint" runs on to the end of the repaint that
// follows, as the user sees it.

#include "benchdata.h"
#include "benchmain.h"
#include "uifloor.h"

#include "app/program.h"
#include "ui/main/dbgrid.h"
#include "ui/main/poemtablemodel.h"
#include "ui/main/tform1.h"
#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include "platform/look/designfont.h"
#include "store/connection.h"
#include "store/poemlist.h"
#include "store/poemqueries.h"

#include "tests/support/storedrows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void settle()
{
    QCoreApplication::processEvents();
}

// Both windows as the program builds them, started in a scratch folder so that the working
// copy lands there; the viewer is on screen beside the main window.
class ShownProgram
{
public:
    ShownProgram()
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_program = std::make_unique<Program>();
        m_program->form1().show();
        m_program->form2().show();
        settle();
    }
    ~ShownProgram()
    {
        m_program.reset();
        QDir::setCurrent(m_previous);
    }

    store::PoemList &list() { return m_program->form1().DataSource1(); }
    void click(DBNavigator::Button which)
    {
        m_program->form2()
            .findChild<DBNavigator *>(QStringLiteral("DBNavigator1"))
            ->button(which)
            ->click();
    }

private:
    bench::ScratchDir m_dir;
    QString m_previous;
    std::unique_ptr<Program> m_program;
};

// The floor's windows on their own copy of the database, and the row they show.
struct Floor
{
    Floor() : viewer(bench::copyOfShipped(dir)) { settle(); }

    bench::ScratchDir dir;
    bench::ViewerFloor viewer;
    int row = 0;
};

// One Next at a time through the whole list, over and over: ours presses the navigator's
// Next button, the floor shows the following row. Without repaint, the repaint of one step
// is done, untimed, before the next. With a term, ours steps through the rows its search
// found, every hit marked; the floor still shows every row, with no marks.
void viewerNext(benchmark::State &state, bool withRepaint, const QString &term = {})
{
    auto program = std::make_shared<ShownProgram>();
    if (!term.isEmpty()) {
        store::searchPoems(program->list(), term);
        settle();
    }
    auto floor = std::make_shared<Floor>();
    const int rows = int(program->list().poemCount());
    const auto paint = [withRepaint] {
        if (withRepaint)
            settle();
    };
    bench::Side ours{"ours",
                     [program, rows] {
                         settle();
                         if (program->list().currentRow() == rows - 1) {
                             program->click(DBNavigator::First);
                             settle();
                         }
                     },
                     [program, paint] {
                         program->click(DBNavigator::Next);
                         paint();
                     }};
    bench::Side bare{"floor",
                     [floor] {
                         settle();
                         if (floor->row == floor->viewer.rowCount() - 1) {
                             floor->row = 0;
                             floor->viewer.show(0);
                             settle();
                         }
                     },
                     [floor, paint] {
                         floor->viewer.show(++floor->row);
                         paint();
                     }};
    bench::timeInTurns(state, {ours, bare});
}

// From the poem before it, one Next onto the longest poem, repaint included.
void longestPoem(benchmark::State &state)
{
    auto program = std::make_shared<ShownProgram>();
    auto floor = std::make_shared<Floor>();
    const bench::LongestPoem longest = bench::longestPoem(testsupport::shippedDatabasePath());
    bench::timeInTurns(state, {{"ours",
                                [program, longest] {
                                    program->list().moveTo(longest.row - 1);
                                    settle();
                                },
                                [program] {
                                    program->click(DBNavigator::Next);
                                    settle();
                                }},
                               {"floor",
                                [floor, longest] {
                                    floor->viewer.show(longest.row - 1);
                                    settle();
                                },
                                [floor, longest] {
                                    floor->viewer.show(longest.row);
                                    settle();
                                }}});
    state.counters["characters"] = longest.length;
}

// The grid of the list page on its own connection to a file.
struct GridPage
{
    explicit GridPage(const QString &path)
    {
        connection.open(QFile::encodeName(path).constData());
        list.setConnection(&connection);
        page.resize(673, 485);
        auto *model = new PoemTableModel(list, &page);
        auto *grid = new DBGrid(list, model, &page);
        grid->setGeometry(3, 3, 667, 479);
        page.show();
        settle();
    }
    ~GridPage() { list.close(); }

    store::Connection connection;
    store::PoemList list;
    QWidget page;
};

// The list opened afresh and the grid's first screen painted, on either file.
void firstScreen(benchmark::State &state)
{
    if (!bench::hundredfoldPresent()) {
        state.SkipWithError("no hundredfold file; bench/run.sh makes one");
        return;
    }
    const bench::ScratchDir dir;
    auto shipped = std::make_shared<GridPage>(bench::copyOfShipped(dir));
    auto hundredfold = std::make_shared<GridPage>(bench::hundredfoldDatabase());
    const auto reopen = [](const std::shared_ptr<GridPage> &grid) {
        return [grid] {
            store::showAllPoems(grid->list);
            settle();
        };
    };
    bench::timeInTurns(
        state, {{"hundredfold", {}, reopen(hundredfold)}, {"shipped", {}, reopen(shipped)}});
    state.counters["rows_read"] = hundredfold->list.rowCount();
}

void registerTimed(const char *name, const std::function<void(benchmark::State &)> &run)
{
    benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerAll()
{
    registerTimed("ViewerNext/step", [](benchmark::State &s) { viewerNext(s, false); });
    bench::addGoal({.label = "Next through all 761 rows, viewer and grid attached: median step",
                    .benchmark = "ViewerNext/step",
                    .maxOurs = 1.0});
    registerTimed("ViewerNext/with_repaint", [](benchmark::State &s) { viewerNext(s, true); });
    bench::addGoal({.label = "Next through all 761 rows, viewer and grid attached: step + repaint",
                    .benchmark = "ViewerNext/with_repaint"});
    // The letter a: hits on nearly every line of nearly every poem, the most marks a step
    // can meet.
    registerTimed("ViewerNext/marked_step",
                  [](benchmark::State &s) { viewerNext(s, false, QStringLiteral("a")); });
    bench::addGoal({.label = "Next through the rows found for \"a\", every hit marked: median step",
                    .benchmark = "ViewerNext/marked_step",
                    .maxOurs = 1.0});
    registerTimed("ViewerNext/marked_with_repaint",
                  [](benchmark::State &s) { viewerNext(s, true, QStringLiteral("a")); });
    bench::addGoal(
        {.label = "Next through the rows found for \"a\", every hit marked: step + repaint",
         .benchmark = "ViewerNext/marked_with_repaint"});
    registerTimed("LongestPoem", longestPoem);
    bench::addGoal({.label = "Next onto the longest poem (91,834 characters), memo repainted",
                    .benchmark = "LongestPoem"});
    registerTimed("FirstScreen", firstScreen);
    bench::addGoal({.label = "Open the list + grid's first screen, 76,100 rows vs 761 rows",
                    .benchmark = "FirstScreen",
                    .ours = "hundredfold_ms",
                    .floor = "shipped_ms",
                    .maxRatio = 1.10,
                    .maxOurs = 50.0});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::loadDesignFonts();
    registerAll();
    return bench::runBenchmarks(argc, argv);
}
