// makeanthology: writes a made-up anthology database of the form the reader expects.
//
//   makeanthology OUTPUT.db [--rows N]
//
// Without --rows it writes the 761-row anthology that ships with the program, sized to
// exactly 341 pages. Other row counts (for benchmarks) repeat freshly drawn anthologies
// of the same kind, with AZ still ascending from 2409.

#include "anthology.h"
#include "database.h"
#include "dates.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint64_t kSeed = 0x54617276696E656CULL;
constexpr std::int64_t kFirstAz = 2409;
constexpr std::int64_t kAzPerAnthology = 769;
constexpr int kPages = 341;
constexpr int kCharsPerPage = 4000;
constexpr int kMaxShrinkPerPoem = 300;
constexpr int kMaxGrowthPerPoem = 600;

struct Options
{
    std::string output;
    long long rows = kAnthologyRows;
};

Options parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc) {
            const std::string value = argv[++i];
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), options.rows);
            if (ec != std::errc() || end != value.data() + value.size() || options.rows < 1)
                throw std::invalid_argument("--rows wants a positive number");
        } else if (options.output.empty() && argv[i][0] != '-') {
            options.output = argv[i];
        } else {
            throw std::invalid_argument(std::string("unexpected argument: ") + argv[i]);
        }
    }
    if (options.output.empty())
        throw std::invalid_argument("usage: makeanthology OUTPUT.db [--rows N]");
    return options;
}

// Rewrites the file with the adjustable poems lengthened by `adjustment` characters in all.
int pagesWith(const AnthologyPlan &plan, int adjustment, std::vector<Row> &rows,
              const std::string &path)
{
    const std::vector<int> extra = adjustmentShares(plan, adjustment);
    for (std::size_t row : plan.adjustable)
        rows[row] = renderRow(plan.rows[row], extra[row]);
    writeAnthology(path, rows);
    return pageCountOf(path);
}

// Lengthens or shortens the adjustable poems until the file has exactly kPages pages.
// The page count grows with the text, roughly one page per kCharsPerPage characters:
// steps of that size find a change on either side of the target, halving then meets it.
void writeShippedAnthology(const std::string &path)
{
    const AnthologyPlan plan = planAnthology(kSeed, kFirstAz);
    std::vector<Row> rows = renderAnthology(plan, 0);
    int lo = -static_cast<int>(plan.adjustable.size()) * kMaxShrinkPerPoem;
    int hi = static_cast<int>(plan.adjustable.size()) * kMaxGrowthPerPoem;
    bool seenFewer = false;
    bool seenMore = false;
    for (int adjustment = 0;;) {
        const int pages = pagesWith(plan, adjustment, rows, path);
        if (pages == kPages)
            break;
        seenFewer = seenFewer || pages < kPages;
        seenMore = seenMore || pages > kPages;
        if (pages < kPages)
            lo = adjustment + 1;
        else
            hi = adjustment - 1;
        if (lo > hi)
            throw std::runtime_error("no text length gives the page count");
        adjustment = seenFewer && seenMore
                         ? lo + (hi - lo) / 2
                         : std::clamp(adjustment + (kPages - pages) * kCharsPerPage, lo, hi);
    }
    requireDistinctTexts(rows);
}

void writeRepeatedAnthology(const std::string &path, long long rows)
{
    AnthologyWriter writer(path);
    for (long long copy = 0; rows > 0; ++copy) {
        const AnthologyPlan plan =
            planAnthology(kSeed + static_cast<std::uint64_t>(copy) * 0x9E3779B97F4A7C15ULL,
                          kFirstAz + copy * kAzPerAnthology);
        std::vector<Row> batch = renderAnthology(plan, 0);
        if (static_cast<long long>(batch.size()) > rows)
            batch.resize(static_cast<std::size_t>(rows));
        writer.insert(batch);
        rows -= static_cast<long long>(batch.size());
    }
    writer.finish();
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const Options options = parseOptions(argc, argv);
        if (options.rows == kAnthologyRows)
            writeShippedAnthology(options.output);
        else
            writeRepeatedAnthology(options.output, options.rows);
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "makeanthology: " << e.what() << '\n';
        return 1;
    }
}
