// The store against the bare sqlite3 C API: the same statements on the same file, with the
// same settings, each beside the other in one run.

#include "benchdata.h"
#include "benchmain.h"

#include "store/anthology.h"
#include "store/connection.h"
#include "store/poemlist.h"
#include "store/poemqueries.h"

#include <QCoreApplication>
#include <QDir>
#include <QResource>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Term
{
    const char *name;
    const char *text;
};
constexpr Term terms[] = {{"nomatch", "xyzzy"}, {"common", "szív"}, {"empty", ""}};

enum class Size { Shipped, Hundredfold };

const char *sizeName(Size size)
{
    return size == Size::Shipped ? "shipped" : "hundredfold";
}

// The file a benchmark reads: a private copy of the shipped database, or the hundredfold
// file in place (140 MB is not copied for each run).
class BenchFile
{
public:
    BenchFile(Size size, benchmark::State &state)
    {
        if (size == Size::Hundredfold) {
            if (!bench::hundredfoldPresent())
                state.SkipWithError("no hundredfold file; bench/run.sh makes one");
            m_path = bench::hundredfoldDatabase();
        } else {
            m_dir = std::make_unique<bench::ScratchDir>();
            m_path = bench::copyOfShipped(*m_dir);
        }
    }
    QString path() const { return m_path; }

private:
    std::unique_ptr<bench::ScratchDir> m_dir;
    QString m_path;
};

// What the search page does: SearchPoems, then PoemCount; opening reads the first batch.
void searchOurs(benchmark::State &state, Size size, Term term)
{
    BenchFile file(size, state);
    if (state.error_occurred())
        return;
    store::Connection connection;
    connection.open(file.path());
    store::PoemList list;
    list.setConnection(&connection);
    const QString text = QString::fromUtf8(term.text);
    for (auto _ : state) {
        store::searchPoems(list, text);
        benchmark::DoNotOptimize(list.poemCount());
    }
    list.close();
}

void searchFloor(benchmark::State &state, Size size, Term term)
{
    BenchFile file(size, state);
    if (state.error_occurred())
        return;
    const bench::RawDb db = bench::openRaw(file.path().toStdString());
    const std::string sql = store::searchStatement().toStdString();
    const std::string pattern = std::string("%") + term.text + "%";
    for (auto _ : state) {
        const bench::RawStmt stmt = bench::prepareRaw(db.get(), sql);
        sqlite3_bind_text(stmt.get(), 1, pattern.data(), int(pattern.size()), SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(bench::readGridColumns(stmt.get(), store::PoemList::batchSize));
        benchmark::DoNotOptimize(bench::rawCount(db.get(), sql, pattern, true));
    }
}

// The reset button: ShowAllPoems, then PoemCount.
void showAllOurs(benchmark::State &state, Size size)
{
    BenchFile file(size, state);
    if (state.error_occurred())
        return;
    store::Connection connection;
    connection.open(file.path());
    store::PoemList list;
    list.setConnection(&connection);
    for (auto _ : state) {
        store::showAllPoems(list);
        benchmark::DoNotOptimize(list.poemCount());
    }
    list.close();
}

void showAllFloor(benchmark::State &state, Size size)
{
    BenchFile file(size, state);
    if (state.error_occurred())
        return;
    const bench::RawDb db = bench::openRaw(file.path().toStdString());
    const std::string sql = store::browseStatement().toStdString();
    for (auto _ : state) {
        const bench::RawStmt stmt = bench::prepareRaw(db.get(), sql);
        benchmark::DoNotOptimize(bench::readGridColumns(stmt.get(), store::PoemList::batchSize));
        benchmark::DoNotOptimize(bench::rawCount(db.get(), sql, {}, false));
    }
}

// Start-up's part in the store: the working copy written from the embedded database, the
// connection with its settings, the list open on its first batch. Closing is not timed.
void openAnthologyOurs(benchmark::State &state)
{
    const bench::ScratchDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const store::StartupFailure failure{[](const QString &) {}, [] {}};
    for (auto _ : state) {
        store::Anthology anthology;
        QString startDir;
        const auto start = Clock::now();
        const bool opened = anthology.open(startDir, failure);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!opened) {
            state.SkipWithError("the anthology did not open");
            break;
        }
        anthology.close(startDir);
    }
    QDir::setCurrent(previous);
}

// The same by hand: the same bytes written with plain system calls, the same connection and
// settings, the browse statement and its first 50 rows.
void openAnthologyFloor(benchmark::State &state)
{
    const bench::ScratchDir dir;
    const std::string path = dir.filePath(QStringLiteral("Tarnivel.db")).toStdString();
    const std::string browse = store::browseStatement().toStdString();
    for (auto _ : state) {
        const auto start = Clock::now();
        const QResource resource(QStringLiteral(":/rcdata/RESOURCE_1"));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written =
            fd >= 0 && ::write(fd, resource.data(), size_t(resource.size())) == resource.size();
        if (fd >= 0)
            ::close(fd);
        bench::RawDb db = bench::openRaw(path);
        bench::RawStmt stmt = bench::prepareRaw(db.get(), browse);
        benchmark::DoNotOptimize(bench::readGridColumns(stmt.get(), store::PoemList::batchSize));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!written) {
            state.SkipWithError("the working copy was not written");
            break;
        }
        stmt.reset();
        db.reset();
        ::unlink(path.c_str());
    }
}

void registerPair(const std::string &name, const std::string &label,
                  const std::function<void(benchmark::State &)> &ours,
                  const std::function<void(benchmark::State &)> &floor, bool manualTime = false)
{
    for (const auto &[side, run] : {std::pair{"/ours", ours}, std::pair{"/floor", floor}}) {
        auto *registered = benchmark::RegisterBenchmark((name + side).c_str(), run);
        registered->Unit(benchmark::kMillisecond);
        if (manualTime)
            registered->UseManualTime();
        else
            registered->UseRealTime();
    }
    bench::addGoal({label, name + "/ours", name + "/floor", {}, 1.10, {}});
}

void registerAll()
{
    for (Size size : {Size::Shipped, Size::Hundredfold}) {
        const std::string rows = size == Size::Shipped ? "761 rows" : "76,100 rows";
        for (const Term &term : terms) {
            registerPair(std::string("Search/") + sizeName(size) + "/" + term.name,
                         "SearchPoems + PoemCount + first batch, " + std::string(term.name)
                             + " term, " + rows + " vs raw C API",
                         [size, term](benchmark::State &s) { searchOurs(s, size, term); },
                         [size, term](benchmark::State &s) { searchFloor(s, size, term); });
        }
        registerPair(std::string("ShowAll/") + sizeName(size),
                     "ShowAllPoems + PoemCount + first batch, " + rows + " vs raw C API",
                     [size](benchmark::State &s) { showAllOurs(s, size); },
                     [size](benchmark::State &s) { showAllFloor(s, size); });
    }
    registerPair("OpenAnthology", "OpenAnthology (write, connect, browse, first batch) vs by hand",
                 openAnthologyOurs, openAnthologyFloor, true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    registerAll();
    return bench::runBenchmarks(argc, argv);
}
