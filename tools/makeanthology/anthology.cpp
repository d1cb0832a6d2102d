#include "anthology.h"

#include "dates.h"
#include "extras.h"
#include "lines.h"
#include "poemsizes.h"
#include "titles.h"

#include <set>
#include <stdexcept>

namespace {

constexpr int kOtherOpenings = 71; // rows whose text does not open with the title
constexpr int kDoubleGaps = 23;
// Runs of missing AZ values; 761 rows over 2409..3177.
constexpr int kAzGaps[] = {1, 2, 2, 3};

std::vector<std::int64_t> planAz(int rows, std::int64_t firstAz, Rng &rng)
{
    std::vector<int> gapBefore(static_cast<std::size_t>(rows), 0);
    for (int gap : kAzGaps) {
        for (;;) {
            const auto row = static_cast<std::size_t>(rng.between(2, rows - 2));
            if (gapBefore[row] == 0 && gapBefore[row - 1] == 0 && gapBefore[row + 1] == 0) {
                gapBefore[row] = gap;
                break;
            }
        }
    }
    std::vector<std::int64_t> az;
    std::int64_t next = firstAz;
    for (int gap : gapBefore) {
        next += gap;
        az.push_back(next++);
    }
    return az;
}

void planOpenings(std::vector<RowPlan> &rows, Rng &rng)
{
    for (RowPlan &row : rows)
        row.poem.firstLine = row.title;
    std::set<std::size_t> chosen;
    while (static_cast<int>(chosen.size()) < kOtherOpenings) {
        const auto row = static_cast<std::size_t>(rng.below(static_cast<int>(rows.size())));
        if (rows[row].poem.lines < 8 || !chosen.insert(row).second)
            continue;
        PoemPlan &poem = rows[row].poem;
        // one poem starts straight with its first stanza, the others under a heading
        poem.opening = chosen.size() == 1 ? Opening::Verse : Opening::Heading;
        poem.firstLine.clear();
        while (poem.opening == Opening::Heading &&
               (poem.firstLine.empty() || poem.firstLine == rows[row].title))
            poem.firstLine = renderCapitals(rng.between(6, 28), false, rng);
    }
}

void planDoubleGaps(std::vector<RowPlan> &rows, Rng &rng)
{
    for (int placed = 0; placed < kDoubleGaps;) {
        PoemPlan &poem =
            rows[static_cast<std::size_t>(rng.below(static_cast<int>(rows.size())))].poem;
        if (poem.lines >= 20 && poem.doubleGaps < 2) {
            ++poem.doubleGaps;
            ++placed;
        }
    }
}

std::vector<std::size_t> adjustableRows(const std::vector<RowPlan> &rows)
{
    std::vector<std::size_t> adjustable;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PoemPlan &poem = rows[i].poem;
        if (!poem.lfOnly && poem.chars >= 1200 && poem.chars <= 20000)
            adjustable.push_back(i);
    }
    return adjustable;
}

} // namespace

AnthologyPlan planAnthology(std::uint64_t seed, std::int64_t firstAz)
{
    Rng rng(seed);
    const DatePlan dates = planDates(rng);
    const int count = static_cast<int>(dates.rowTexts.size());
    const std::vector<Text> titles =
        planTitles(chooseSharedTitleRows(dates.valueOfRow, rng), count, rng);
    const std::vector<PoemSize> sizes = planSizes(count, rng);
    const std::vector<std::int64_t> az = planAz(count, firstAz, rng);
    AnthologyPlan plan;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        RowPlan row;
        row.az = az[i];
        row.title = titles[i];
        row.datum = dates.rowTexts[i];
        row.poem.chars = sizes[i].chars;
        row.poem.lines = sizes[i].lines;
        row.poem.lfOnly = sizes[i].lfOnly;
        row.poem.longLine = sizes[i].longLine;
        row.poemSeed = rng.next();
        plan.rows.push_back(row);
    }
    planOpenings(plan.rows, rng);
    planDoubleGaps(plan.rows, rng);
    spreadExtras(plan.rows, rng);
    plan.adjustable = adjustableRows(plan.rows);
    return plan;
}

std::vector<int> adjustmentShares(const AnthologyPlan &plan, int adjustment)
{
    const int shares = static_cast<int>(plan.adjustable.size());
    const int rest = adjustment % shares; // carries the sign of adjustment
    std::vector<int> extra(plan.rows.size(), 0);
    for (int i = 0; i < shares; ++i) {
        const int remainder = i < (rest < 0 ? -rest : rest) ? (rest < 0 ? -1 : 1) : 0;
        extra[plan.adjustable[static_cast<std::size_t>(i)]] = adjustment / shares + remainder;
    }
    return extra;
}

Row renderRow(const RowPlan &row, int extraChars)
{
    PoemPlan poem = row.poem;
    poem.chars += extraChars;
    Rng rng(row.poemSeed);
    return {row.az, toUtf8(row.title), toUtf8(renderPoem(poem, rng)), toUtf8(row.datum)};
}

void requireDistinctTexts(const std::vector<Row> &rows)
{
    std::set<std::string> texts;
    for (const Row &row : rows) {
        if (!texts.insert(row.vers).second)
            throw std::runtime_error("two poems came out the same");
    }
}

std::vector<Row> renderAnthology(const AnthologyPlan &plan, int adjustment)
{
    const std::vector<int> extra = adjustmentShares(plan, adjustment);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < plan.rows.size(); ++i)
        rows.push_back(renderRow(plan.rows[i], extra[i]));
    requireDistinctTexts(rows);
    return rows;
}
