// Scrolls the grid over the hundredfold anthology from the top to the bottom, a screen at a
// time, and sets the growth of the resident memory beside the size of every title and date.
// A process of its own, so that nothing else has warmed the heap.
//
//   scroll_bench [DATABASE]

#include "benchdata.h"

#include "ui/main/dbgrid.h"
#include "ui/main/poemtablemodel.h"

#include "platform/look/designfont.h"
#include "store/connection.h"
#include "store/poemlist.h"
#include "store/poemqueries.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double megabytes(long long bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

struct Scroll
{
    int screens = 0;
    double totalMs = 0;
    double medianMs = 0;
    double maxMs = 0;
};

Scroll scrollToBottom(DBGrid &grid, store::PoemList &list)
{
    QScrollBar *bar = grid.verticalScrollBar();
    std::vector<double> steps;
    const auto begin = Clock::now();
    while (bar->value() < bar->maximum() || list.canFetchMore()) {
        const auto start = Clock::now();
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
        steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Scroll scroll;
    scroll.totalMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    scroll.screens = int(steps.size());
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) {
        scroll.medianMs = steps[steps.size() / 2];
        scroll.maxMs = steps.back();
    }
    return scroll;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::loadDesignFonts();
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : bench::hundredfoldDatabase();

    store::Connection connection;
    connection.open(QFile::encodeName(path).constData());
    store::PoemList list;
    list.setConnection(&connection);
    QWidget page;
    page.resize(673, 485);
    auto *model = new PoemTableModel(list, &page);
    auto *grid = new DBGrid(list, model, &page);
    grid->setGeometry(3, 3, 667, 479);

    // As at start-up: the list opened on every poem, counted, and the first screen shown.
    store::showAllPoems(list);
    const long long rows = list.poemCount();
    page.show();
    QCoreApplication::processEvents();
    const long long before = bench::residentBytes();

    const Scroll scroll = scrollToBottom(*grid, list);
    const long long after = bench::residentBytes();

    const long long texts = bench::titleAndDateBytes(path);
    const long long growth = after - before;
    const double ratio = double(growth) / double(texts);
    std::printf("rows counted %lld, rows read %d, last row shown %s\n", rows, list.rowCount(),
                grid->rowAt(grid->viewport()->height() - 1) == list.rowCount() - 1 ? "yes" : "no");
    std::printf("resident before %.2f MB, after %.2f MB\n", megabytes(before), megabytes(after));
    std::printf("scroll: %d screens in %.0f ms, median %.3f ms, slowest %.3f ms per screen\n",
                scroll.screens, scroll.totalMs, scroll.medianMs, scroll.maxMs);
    std::printf("GOAL | Resident growth after scrolling all %lld rows vs UTF-8 bytes of every "
                "CIM and DATUM | %.2f MB | %.2f MB | %.3f | ratio <= 2 | %s |\n",
                rows, megabytes(growth), megabytes(texts), ratio, ratio <= 2 ? "met" : "NOT MET");
    std::printf("GOAL | Scrolling the grid one screen, %lld rows: median | %.3f ms | - | - | "
                "- | reported |\n",
                rows, scroll.medianMs);
    list.close();
    return 0;
}
