/*
 * Hands out the special signs one at a time, each to a poem drawn at random with a chance that
 * grows with its length. Signs already present in the first lines are taken off the totals for
 * ellipses and apostrophes. The counters are only increased, so a second call on the same rows
 * would add everything again.
 */
#include "extras.h"

namespace {

// Occurrences in all texts together, the copies of the titles included.
constexpr int kQuotes = 778;
constexpr int kEllipses = 1846;
constexpr int kApostrophes = 304;
constexpr int kTurnedApostrophes = 31;
constexpr int kSections = 4;

int bodyChars(const RowPlan &row)
{
    return row.poem.chars - 2 * row.poem.lines - length(row.poem.firstLine);
}

} // namespace

void spreadExtras(std::vector<RowPlan> &rows, Rng &rng)
{
    int copiedEllipses = 0;
    int copiedApostrophes = 0;
    std::vector<int> weights;
    for (const RowPlan &row : rows) {
        copiedEllipses += countOf(row.poem.firstLine, U"...");
        copiedApostrophes += countOf(row.poem.firstLine, U"’");
        // Bodies under 60 characters get weight 0 and so receive no signs.
        weights.push_back(bodyChars(row) >= 60 ? bodyChars(row) : 0);
    }
    auto give = [&](int count, int PoemExtras::*field) {
        // Draws are independent, so one poem may get several. A count of zero or less gives
        // nothing.
        for (int i = 0; i < count; ++i)
            ++(rows[static_cast<std::size_t>(rng.weighted(weights))].poem.extras.*field);
    };
    give(kQuotes, &PoemExtras::quotes);
    give(kEllipses - copiedEllipses, &PoemExtras::ellipses);
    give(kApostrophes - copiedApostrophes, &PoemExtras::apostrophes);
    give(kTurnedApostrophes, &PoemExtras::turnedApostrophes);
    give(kSections, &PoemExtras::sections);
    give(1, &PoemExtras::daggers);
    give(1, &PoemExtras::guillemets);
    give(1, &PoemExtras::unicodeEllipses);
    give(1, &PoemExtras::diaereses);
}
