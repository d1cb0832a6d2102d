/*
 * Chooses which rows share a title and draws a title in capitals for the rows.
 * chooseSharedTitleRows comes first, since planTitles needs its groups. There the lengths are
 * settled before the special rows are marked, because the marks ask for a minimum length, and the
 * texts are drawn last. Marks carries the reserved rows from one step to the next.
 */
#include "titles.h"

#include "figures.h"
#include "lines.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

constexpr int kShortest = 2;
constexpr int kLongest = 41;
constexpr int kMedian = 16;
constexpr int kEllipsisTitles = 300;

const std::vector<Quantile> kLengthCurve = {
    {0, 2},    {40, 5},   {150, 9},  {300, 13}, {500, 16},
    {700, 20}, {850, 25}, {950, 31}, {990, 37}, {1000, 41},
};

// The locked rows have a fixed length or a special role, and freeRow passes over them. The two row
// numbers stay -1 until markSpecials sets them.
struct Marks
{
    std::vector<bool> locked;
    std::vector<bool> ellipsis;
    int apostropheRow = -1;
    int smallLetterRow = -1;
};

// Throws after 100000 misses, so a plan with too few suitable rows fails instead of hanging.
int freeRow(const Marks &marks, int minLength, const std::vector<int> &lengths, Rng &rng)
{
    for (int guard = 0; guard < 100000; ++guard) {
        const int row = rng.below(static_cast<int>(lengths.size()));
        const auto r = static_cast<std::size_t>(row);
        if (!marks.locked[r] && !marks.ellipsis[r] && lengths[r] >= minLength)
            return row;
    }
    throw std::runtime_error("no free title row");
}

std::vector<int> planLengths(const TitleGroups &groups, int rows, Marks &marks, Rng &rng)
{
    std::vector<int> lengths = sampleSorted(kLengthCurve, rows, rng);
    rng.shuffle(lengths);
    marks.locked.assign(static_cast<std::size_t>(rows), false);
    marks.ellipsis.assign(static_cast<std::size_t>(rows), false);
    for (const auto &group : groups) {
        for (int row : group) {
            // The group's first row is handled first and raised to at least 4, then the others
            // copy it: lengths 3 and 17 both become 4.
            lengths[static_cast<std::size_t>(row)] =
                std::max(4, lengths[static_cast<std::size_t>(group[0])]);
            marks.locked[static_cast<std::size_t>(row)] = true;
        }
    }
    for (int pinned : {kShortest, kLongest}) {
        const auto row = static_cast<std::size_t>(freeRow(marks, 0, lengths, rng));
        lengths[row] = pinned;
        marks.locked[row] = true;
    }
    // Comes after the groups and the two extremes, since changing those lengths could shift the
    // median.
    pinMedian(lengths, marks.locked, kMedian);
    return lengths;
}

// Expects final lengths. An ellipsis row is not free for a second draw, so the 300 rows are
// distinct, and neither of the two single specials can fall on one of them.
void markSpecials(const std::vector<int> &lengths, Marks &marks, Rng &rng)
{
    for (int placed = 0; placed < kEllipsisTitles;) {
        const auto row = static_cast<std::size_t>(freeRow(marks, 6, lengths, rng));
        marks.ellipsis[row] = true;
        ++placed;
    }
    marks.apostropheRow = freeRow(marks, 8, lengths, rng);
    // Locked so that the small-letter draw cannot pick the same row.
    marks.locked[static_cast<std::size_t>(marks.apostropheRow)] = true;
    marks.smallLetterRow = freeRow(marks, 8, lengths, rng);
}

// A title with one letter in small type, as a slip of the typesetter.
Text withSmallLetter(Text title, Rng &rng)
{
    for (;;) {
        // Starts at 1 to leave the first character as it is. The title needs a letter after it, as
        // only a letter ends the loop.
        const auto at =
            static_cast<std::size_t>(rng.between(1, static_cast<int>(title.size()) - 1));
        if (isLetter(title[at])) {
            title[at] = toLower(title[at]);
            return title;
        }
    }
}

Text drawTitle(int row, int titleLength, const Marks &marks, Rng &rng)
{
    const auto r = static_cast<std::size_t>(row);
    // The prefix takes three characters, so a title of 12 leaves 9 for the capitals.
    if (row == marks.apostropheRow)
        return U"’S " + renderCapitals(titleLength - 3, false, rng);
    const Text title = renderCapitals(titleLength, marks.ellipsis[r], rng);
    return row == marks.smallLetterRow ? withSmallLetter(title, rng) : title;
}

} // namespace

TitleGroups chooseSharedTitleRows(const std::vector<int> &dateValueOfRow, Rng &rng)
{
    const int rows = static_cast<int>(dateValueOfRow.size());
    std::set<int> taken;
    TitleGroups groups;
    // Looks for neighbouring rows with equal dates and goes on until it finds them, so the dates
    // must hold such a pair.
    for (;;) {
        const int row = rng.below(rows - 1);
        if (dateValueOfRow[static_cast<std::size_t>(row)] ==
            dateValueOfRow[static_cast<std::size_t>(row) + 1]) {
            groups.push_back({row, row + 1});
            taken = {row, row + 1};
            break;
        }
    }
    // Seven pairs and one group of three. Dates must differ within a group, but may recur in
    // another one.
    for (int size : {2, 2, 2, 2, 2, 2, 2, 3}) {
        std::vector<int> group;
        std::set<int> dates;
        while (static_cast<int>(group.size()) < size) {
            const int row = rng.below(rows);
            if (!taken.contains(row) &&
                !dates.contains(dateValueOfRow[static_cast<std::size_t>(row)])) {
                group.push_back(row);
                taken.insert(row);
                dates.insert(dateValueOfRow[static_cast<std::size_t>(row)]);
            }
        }
        groups.push_back(group);
    }
    return groups;
}

std::vector<Text> planTitles(const TitleGroups &groups, int rows, Rng &rng)
{
    Marks marks;
    const std::vector<int> lengths = planLengths(groups, rows, marks, rng);
    markSpecials(lengths, marks, rng);
    std::vector<Text> titles(static_cast<std::size_t>(rows));
    std::set<Text> used;
    // Shared titles are drawn first, so that an empty entry in the loop below marks a row still
    // without one.
    for (const auto &group : groups) {
        Text title;
        do
            title = renderCapitals(lengths[static_cast<std::size_t>(group[0])], false, rng);
        while (used.contains(title));
        used.insert(title);
        for (int row : group)
            titles[static_cast<std::size_t>(row)] = title;
    }
    for (int row = 0; row < rows; ++row) {
        Text &title = titles[static_cast<std::size_t>(row)];
        if (!title.empty())
            continue; // shared, drawn above
        do
            title = drawTitle(row, lengths[static_cast<std::size_t>(row)], marks, rng);
        while (used.contains(title));
        used.insert(title);
    }
    return titles;
}
