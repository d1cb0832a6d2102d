// The windows over the store: stepping through the poems in the viewer, the longest poem,
// and the grid's first screen on the shipped and the hundredfold anthology. Each figure is
// taken to the end of the repaint that follows, as the user sees it; the viewer's steps are
// also given without it.

#include "benchdata.h"
#include "benchmain.h"
#include "uifloor.h"

#include "ui/main/dbgrid.h"
#include "ui/main/poemtablemodel.h"
#include "ui/main/tform1.h"
#include "ui/viewer/dbnavigator.h"
#include "ui/viewer/tform2.h"

#include "platform/designfont.h"
#include "store/connection.h"
#include "store/poemlist.h"
#include "store/poemqueries.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void settle()
{
    QCoreApplication::processEvents();
}

// Both windows as the program builds them, started in a scratch folder so that the working
// copy lands there.
class Program
{
public:
    Program()
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_form1 = std::make_unique<TForm1>();
        m_form2 = std::make_unique<TForm2>(m_form1->DataSource1(), m_form1.get());
        m_form1->setViewer(m_form2.get());
        m_form1->show();
        m_form2->show();
        settle();
    }
    ~Program()
    {
        m_form2.reset();
        m_form1.reset();
        QDir::setCurrent(m_previous);
    }

    store::PoemList &list() { return *m_form1->DataSource1(); }
    QToolButton *button(DBNavigator::Button which) { return m_form2->DBNavigator1->button(which); }
    void press(DBNavigator::Button which)
    {
        button(which)->click();
        settle();
    }

private:
    bench::ScratchDir m_dir;
    QString m_previous;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One iteration walks the whole list with Next. Each step is timed twice: up to the moment
// the bound controls hold the new row (the step itself), and on to the end of the repaint
// that follows it. The counters give the medians and the slowest step.
struct Walk
{
    std::vector<double> stepMs;
    std::vector<double> paintedMs;
    double seconds = 0;

    template<typename Step>
    void time(Step &&step)
    {
        const auto start = Clock::now();
        step();
        stepMs.push_back(secondsSince(start) * 1000);
        settle();
        paintedMs.push_back(secondsSince(start) * 1000);
        seconds += paintedMs.back() / 1000;
    }

    void report(benchmark::State &state) const
    {
        state.counters["step_median_ms"] = median(stepMs);
        state.counters["painted_median_ms"] = median(paintedMs);
        state.counters["painted_max_ms"] = *std::max_element(paintedMs.begin(), paintedMs.end());
    }
};

void stepOurs(benchmark::State &state)
{
    Program program;
    QToolButton *next = program.button(DBNavigator::Next);
    const qint64 rows = program.list().poemCount();
    Walk walk;
    for (auto _ : state) {
        program.press(DBNavigator::First);
        walk = {};
        for (qint64 row = 1; row < rows; ++row)
            walk.time([next] { next->click(); });
        state.SetIterationTime(walk.seconds);
    }
    walk.report(state);
}

void stepFloor(benchmark::State &state)
{
    const bench::ScratchDir dir;
    bench::ViewerFloor floor(bench::copyOfShipped(dir));
    settle();
    Walk walk;
    for (auto _ : state) {
        floor.show(0);
        settle();
        walk = {};
        for (int row = 1; row < floor.rowCount(); ++row)
            walk.time([&floor, row] { floor.show(row); });
        state.SetIterationTime(walk.seconds);
    }
    walk.report(state);
}

// From the poem before it, one Next onto the longest poem.
void longestOurs(benchmark::State &state)
{
    Program program;
    const bench::LongestPoem longest = bench::longestPoem(bench::shippedDatabase());
    for (auto _ : state) {
        program.list().moveTo(longest.row - 1);
        settle();
        const auto start = Clock::now();
        program.press(DBNavigator::Next);
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["characters"] = longest.length;
}

void longestFloor(benchmark::State &state)
{
    const bench::ScratchDir dir;
    bench::ViewerFloor floor(bench::copyOfShipped(dir));
    const bench::LongestPoem longest = bench::longestPoem(bench::shippedDatabase());
    for (auto _ : state) {
        floor.show(longest.row - 1);
        settle();
        const auto start = Clock::now();
        floor.show(longest.row);
        settle();
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["characters"] = longest.length;
}

// The list opened afresh and the grid's first screen painted, on a file of either size.
void firstScreen(benchmark::State &state, bool hundredfold)
{
    std::unique_ptr<bench::ScratchDir> dir;
    QString path;
    if (hundredfold) {
        if (!bench::hundredfoldPresent()) {
            state.SkipWithError("no hundredfold file; bench/run.sh makes one");
            return;
        }
        path = bench::hundredfoldDatabase();
    } else {
        dir = std::make_unique<bench::ScratchDir>();
        path = bench::copyOfShipped(*dir);
    }
    store::Connection connection;
    connection.open(path);
    store::PoemList list;
    list.setConnection(&connection);
    QWidget page;
    page.resize(673, 485);
    auto *model = new PoemTableModel(list, &page);
    auto *grid = new DBGrid(list, model, &page);
    grid->setGeometry(3, 3, 667, 479);
    page.show();
    settle();
    for (auto _ : state) {
        const auto start = Clock::now();
        store::showAllPoems(list);
        settle();
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["rows_read"] = list.rowCount();
    list.close();
}

void registerManual(const char *name, void (*run)(benchmark::State &))
{
    benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerAll()
{
    registerManual("ViewerNext/ours", stepOurs);
    registerManual("ViewerNext/floor", stepFloor);
    bench::addGoal({"Next through all 761 rows, viewer and grid attached: median step",
                    "ViewerNext/ours", "ViewerNext/floor", "step_median_ms", {}, 1.0});
    bench::addGoal({"Next through all 761 rows, viewer and grid attached: median step + repaint",
                    "ViewerNext/ours", "ViewerNext/floor", "painted_median_ms", {}, {}});
    registerManual("LongestPoem/ours", longestOurs);
    registerManual("LongestPoem/floor", longestFloor);
    bench::addGoal({"Next onto the longest poem (91,834 characters) in the memo",
                    "LongestPoem/ours", "LongestPoem/floor", {}, {}, {}});
    benchmark::RegisterBenchmark("FirstScreen/hundredfold",
                                 [](benchmark::State &s) { firstScreen(s, true); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("FirstScreen/shipped",
                                 [](benchmark::State &s) { firstScreen(s, false); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    bench::addGoal({"Open the list + grid's first screen, 76,100 rows vs 761 rows",
                    "FirstScreen/hundredfold", "FirstScreen/shipped", {}, 1.10, 50.0});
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
