// The store against the bare sqlite3 C API: the same statements on the same file, with the
// same settings, timed in turns in one run.

#include "benchdata.h"
#include "benchmain.h"

#include "store/anthology.h"
#include "store/connection.h"
#include "store/poemlist.h"
#include "store/poemqueries.h"
#include "store/poemsql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QResource>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

struct Term
{
    const char *name;
    const char *text;
};
constexpr Term terms[] = {{"nomatch", "xyzzy"}, {"common", "szív"}, {"empty", ""}};

enum class Size { Shipped, Hundredfold };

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

// The program's poem list on its own connection to a file.
struct OurList
{
    explicit OurList(const QString &path)
    {
        connection.open(QFile::encodeName(path).constData());
        list.setConnection(&connection);
    }
    ~OurList() { list.close(); }

    store::Connection connection;
    store::PoemList list;
};

// The same statement and count by hand: the first 50 rows' CIM, DATUM and AZ, then COUNT(*).
void rawListAndCount(sqlite3 *db, const std::string &sql, const std::string *pattern)
{
    const bench::RawStmt stmt = bench::prepareRaw(db, sql);
    if (pattern)
        sqlite3_bind_text(stmt.get(), 1, pattern->data(), int(pattern->size()), SQLITE_TRANSIENT);
    benchmark::DoNotOptimize(bench::readGridColumns(stmt.get(), store::PoemList::batchSize));
    benchmark::DoNotOptimize(
        bench::rawCount(db, sql, pattern ? *pattern : std::string(), pattern != nullptr));
}

// What the search page does (SearchPoems, then PoemCount; opening reads the first batch),
// or with no term what its reset button does (ShowAllPoems, then PoemCount).
void listAndCount(benchmark::State &state, Size size, const Term *term)
{
    const BenchFile file(size, state);
    if (state.error_occurred())
        return;
    auto ours = std::make_shared<OurList>(file.path());
    auto db = std::make_shared<bench::RawDb>(bench::openRaw(file.path().toStdString()));
    const QString text = term ? QString::fromUtf8(term->text) : QString();
    const std::string sql =
        (term ? store::searchQuery(text) : store::browseQuery()).sql.toStdString();
    const std::string pattern = term ? std::string("%") + term->text + "%" : std::string();

    bench::Side our{"ours", {}, [ours, term, text] {
                        if (term)
                            store::searchPoems(ours->list, text);
                        else
                            store::showAllPoems(ours->list);
                        benchmark::DoNotOptimize(ours->list.poemCount());
                    }};
    bench::Side floor{"floor", {}, [db, sql, pattern, term] {
                          rawListAndCount(db->get(), sql, term ? &pattern : nullptr);
                      }};
    bench::timeInTurns(state, {our, floor});
}

// Start-up's part in the store: the working copy written from the embedded database, the
// connection with its settings, the list open on its first batch; and the same by hand, the
// same bytes written with plain system calls. Closing and deleting are not timed.
class OpenAnthology
{
public:
    OpenAnthology() : m_floorPath(m_floorDir.filePath(QStringLiteral("Tarnivel.db")).toStdString())
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_ourDir.path());
    }
    ~OpenAnthology()
    {
        closeOurs();
        closeFloor();
        QDir::setCurrent(m_previous);
    }

    void prepareOurs()
    {
        closeOurs();
        m_anthology = std::make_unique<store::Anthology>();
    }
    void runOurs()
    {
        if (m_anthology->open() != store::OpenFailure::None)
            throw std::runtime_error("the anthology did not open");
    }
    void runFloor()
    {
        const QResource resource(QStringLiteral(":/rcdata/RESOURCE_1"));
        const int fd = ::open(m_floorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written =
            fd >= 0 && ::write(fd, resource.data(), size_t(resource.size())) == resource.size();
        if (fd >= 0)
            ::close(fd);
        if (!written)
            throw std::runtime_error("the working copy was not written");
        m_db = bench::openRaw(m_floorPath);
        m_stmt = bench::prepareRaw(m_db.get(), "Select * from tbl_Data");
        benchmark::DoNotOptimize(bench::readGridColumns(m_stmt.get(), store::PoemList::batchSize));
    }
    void closeFloor()
    {
        m_stmt.reset();
        m_db.reset();
        ::unlink(m_floorPath.c_str());
    }

private:
    void closeOurs()
    {
        if (m_anthology)
            m_anthology->close();
        m_anthology.reset();
    }

    bench::ScratchDir m_ourDir;
    bench::ScratchDir m_floorDir;
    std::string m_floorPath;
    QString m_previous;
    std::unique_ptr<store::Anthology> m_anthology;
    bench::RawDb m_db;
    bench::RawStmt m_stmt;
};

void openAnthology(benchmark::State &state)
{
    auto fixture = std::make_shared<OpenAnthology>();
    bench::timeInTurns(
        state,
        {{"ours", [fixture] { fixture->prepareOurs(); }, [fixture] { fixture->runOurs(); }},
         {"floor", [fixture] { fixture->closeFloor(); }, [fixture] { fixture->runFloor(); }}});
}

void registerTimed(const std::string &name, void (*run)(benchmark::State &, Size, const Term *),
                   Size size, const Term *term)
{
    benchmark::RegisterBenchmark(
        name.c_str(), [run, size, term](benchmark::State &state) { run(state, size, term); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

void registerAll()
{
    for (Size size : {Size::Shipped, Size::Hundredfold}) {
        const std::string rows = size == Size::Shipped ? "761 rows" : "76,100 rows";
        const std::string sizeName = size == Size::Shipped ? "shipped" : "hundredfold";
        for (const Term &term : terms) {
            const std::string name = "Search/" + sizeName + "/" + term.name;
            registerTimed(name, listAndCount, size, &term);
            bench::addGoal({.label = "SearchPoems + PoemCount + first batch, " +
                                     std::string(term.name) + " term, " + rows + " vs raw C API",
                            .benchmark = name,
                            .maxRatio = 1.10});
        }
        const std::string name = "ShowAll/" + sizeName;
        registerTimed(name, listAndCount, size, nullptr);
        bench::addGoal(
            {.label = "ShowAllPoems + PoemCount + first batch, " + rows + " vs raw C API",
             .benchmark = name,
             .maxRatio = 1.10});
    }
    benchmark::RegisterBenchmark("OpenAnthology", openAnthology)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    bench::addGoal({.label = "OpenAnthology (write, connect, browse, first batch) vs by hand",
                    .benchmark = "OpenAnthology",
                    .maxRatio = 1.10});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    registerAll();
    return bench::runBenchmarks(argc, argv);
}
