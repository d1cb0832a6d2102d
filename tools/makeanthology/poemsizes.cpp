/*
 * Plans the character and line count of the poems. Lengths are drawn from a curve, a few extremes
 * are set by hand, and the shuffled result is given line counts. The special rows are chosen next,
 * and the median line count is set last, with the pinned rows passed along as locked.
 */
#include "poemsizes.h"

#include "figures.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kShortestChars = 75;
constexpr int kShortestLines = 5;
constexpr int kMedianChars = 807;
constexpr int kMedianLines = 31;
constexpr int kLongestChars = 91834;
constexpr int kLongestLines = 3092;
// The two texts written with bare LF line ends, by their number of lines.
constexpr int kLfLines[] = {16, 44};

// The curve ends at 18000; the two longer texts are set in planChars.
const std::vector<Quantile> kCharCurve = {
    {0, 90},     {50, 230},   {150, 400},  {300, 580},   {500, kMedianChars}, {700, 1080},
    {850, 1600}, {950, 2900}, {985, 6000}, {996, 11000}, {1000, 18000},
};

std::vector<int> planChars(int rows, Rng &rng)
{
    std::vector<int> chars = sampleSorted(kCharCurve, rows, rng);
    // Holds the lower half at or below the median and the rest at or above it. Setting the
    // extremes afterwards leaves that split intact.
    const auto middle = static_cast<std::size_t>(rows / 2);
    for (std::size_t i = 0; i < chars.size(); ++i)
        chars[i] = i < middle ? std::min(chars[i], kMedianChars) : std::max(chars[i], kMedianChars);
    chars.front() = kShortestChars;
    chars[static_cast<std::size_t>(rows) - 1] = kLongestChars;
    chars[static_cast<std::size_t>(rows) - 2] =
        rng.between(34000, 40000); // the other one past 32,767
    return chars;
}

// Draws among unpinned rows, both bounds included, and throws after 100000 misses.
int rowWithChars(const std::vector<PoemSize> &sizes, int lo, int hi, Rng &rng)
{
    for (int guard = 0; guard < 100000; ++guard) {
        const int row = rng.below(static_cast<int>(sizes.size()));
        const PoemSize &s = sizes[static_cast<std::size_t>(row)];
        if (!s.pinned && s.chars >= lo && s.chars <= hi)
            return row;
    }
    throw std::runtime_error("no poem of the wanted size");
}

} // namespace

std::vector<PoemSize> planSizes(int rows, Rng &rng)
{
    std::vector<int> chars = planChars(rows, rng);
    rng.shuffle(chars);
    std::vector<PoemSize> sizes;
    for (int c : chars) {
        PoemSize s;
        s.chars = c;
        // The divisor is the average characters per line, line ends included: 807 / 26 gives 31
        // lines.
        s.lines = std::max(kShortestLines, c / rng.between(21, 33));
        s.pinned = c == kShortestChars || c > 32767;
        if (c == kShortestChars)
            s.lines = kShortestLines;
        if (c == kLongestChars)
            s.lines = kLongestLines;
        sizes.push_back(s);
    }
    for (int lines : kLfLines) {
        PoemSize &s =
            sizes[static_cast<std::size_t>(rowWithChars(sizes, lines * 22, lines * 30, rng))];
        s.lines = lines;
        // Pinning at once keeps the next draw off this row.
        s.lfOnly = s.pinned = true;
    }
    sizes[static_cast<std::size_t>(rowWithChars(sizes, 3000, 8000, rng))].longLine = true;
    std::vector<int> lines;
    std::vector<bool> locked;
    for (const PoemSize &s : sizes) {
        lines.push_back(s.lines);
        locked.push_back(s.pinned);
    }
    pinMedian(lines, locked, kMedianLines);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        sizes[i].lines = lines[i];
    return sizes;
}
