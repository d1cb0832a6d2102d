/*
 * Turns a poem plan into text with an exact number of characters and lines. Control runs one way
 * through renderPoem: the opening is taken off the budget, layoutStanzas splits the remaining
 * lines into verses and gaps, lineLengths shares the remaining characters among the verses, and
 * spreadExtras hands the marks to lines with room. Only then are the lines rendered, to lengths
 * already fixed. The steps share one Rng, so a changed order of draws gives other poems for the
 * same seed.
 */
#include "poems.h"

#include "lines.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Verse lines per stanza, and whether the gap after it is two empty lines instead of one. Both
// vectors have one entry per stanza; the last flag stays false, as no gap follows.
struct Stanzas
{
    std::vector<int> sizes;
    std::vector<bool> doubleGapAfter;
};

// A stanza of n verses takes n + 1 lines with its gap, and the last needs no gap, hence the + 1 in
// the division. With 29 body lines, one double gap and a usual size of 4, count is 29 / 5 = 5 and
// verses is 29 - 4 - 1 = 24.
Stanzas layoutStanzas(int bodyLines, int doubleGaps, bool verseOpening, Rng &rng)
{
    static const std::vector<int> usualSizes = {2, 3, 4, 4, 4, 4, 5, 6, 6, 8};
    const int size = rng.pick(usualSizes);
    int count = std::max(1, (bodyLines - doubleGaps + 1) / (size + 1));
    // Double gaps go to different places among the count - 1 gaps; with fewer stanzas the placing
    // loop below could not end.
    count = std::max(count, doubleGaps + 1);
    const int verses = bodyLines - (count - 1) - doubleGaps;
    if (verses < count || (verseOpening && verses < 2))
        throw std::runtime_error("too few lines for the stanzas");
    Stanzas stanzas;
    stanzas.sizes.assign(static_cast<std::size_t>(count), verses / count);
    for (int i = 0; i < verses % count; ++i)
        ++stanzas.sizes[static_cast<std::size_t>(rng.below(count))];
    // Moves single verses between random stanzas to vary their sizes. The sum stays the same, and
    // a stanza of two or fewer gives none away.
    for (int i = 0; i < count; ++i) {
        const auto from = static_cast<std::size_t>(rng.below(count));
        const auto to = static_cast<std::size_t>(rng.below(count));
        if (stanzas.sizes[from] > 2) {
            --stanzas.sizes[from];
            ++stanzas.sizes[to];
        }
    }
    if (verseOpening && stanzas.sizes[0] < 2) {
        --stanzas.sizes.back();
        ++stanzas.sizes[0];
    }
    stanzas.doubleGapAfter.assign(static_cast<std::size_t>(count), false);
    for (int placed = 0; placed < doubleGaps;) {
        const auto at = static_cast<std::size_t>(rng.below(count - 1));
        if (!stanzas.doubleGapAfter[at]) {
            stanzas.doubleGapAfter[at] = true;
            ++placed;
        }
    }
    return stanzas;
}

// Line lengths around total / count, adding up to total exactly.
std::vector<int> lineLengths(int total, int count, bool longLine, Rng &rng)
{
    std::vector<int> lengths;
    int fixedAt = longLine ? rng.below(count) : -1;
    const int shared = total - (longLine ? kLongestLine : 0);
    const int sharedCount = count - (longLine ? 1 : 0);
    std::vector<int> weights;
    long long weightSum = 0;
    for (int i = 0; i < sharedCount; ++i) {
        weights.push_back(rng.between(60, 140));
        weightSum += weights.back();
    }
    int assigned = 0;
    // Rounding down leaves a few characters over: 100 shared by weights 60, 100 and 140 gives 20,
    // 33 and 46, so one more goes to a random line.
    for (int w : weights) {
        lengths.push_back(static_cast<int>(shared * static_cast<long long>(w) / weightSum));
        assigned += lengths.back();
    }
    for (; assigned < shared; ++assigned)
        ++lengths[static_cast<std::size_t>(rng.below(sharedCount))];
    if (fixedAt >= 0)
        lengths.insert(lengths.begin() + fixedAt, kLongestLine);
    for (int i = 0; i < count; ++i) {
        const int n = lengths[static_cast<std::size_t>(i)];
        if (n < 2 || (n >= kLongestLine && i != fixedAt))
            throw std::runtime_error("line lengths out of range");
    }
    return lengths;
}

// The body's extras as single units, each to be given to one line.
std::vector<LineExtras> extraUnits(const PoemExtras &x, Rng &rng)
{
    std::vector<LineExtras> units;
    auto add = [&units](int count, auto &&fill) {
        for (int i = 0; i < count; ++i) {
            LineExtras unit;
            fill(unit);
            units.push_back(unit);
        }
    };
    add(x.quotes, [](LineExtras &u) { u.quotes = 1; });
    add(x.ellipses,
        [&rng](LineExtras &u) { (rng.percent(75) ? u.endEllipsis : u.midEllipsis) = true; });
    add(x.apostrophes, [](LineExtras &u) { u.tokens.push_back(U"’s"); });
    add(x.turnedApostrophes, [](LineExtras &u) { u.tokens.push_back(U"‘s"); });
    add(x.sections, [](LineExtras &u) { u.tokens.push_back(U"§"); });
    add(x.daggers, [](LineExtras &u) { u.tokens.push_back(U"†"); });
    add(x.guillemets, [](LineExtras &u) { u.tokens.push_back(U"«béke»"); });
    add(x.unicodeEllipses, [](LineExtras &u) { u.unicodeEllipsis = true; });
    add(x.diaereses, [](LineExtras &u) { u.tokens.push_back(U"poëta"); });
    return units;
}

// A line takes at most one ending, one inner ellipsis and two quotes. The 8 characters on top keep
// room for ordinary words, so a line of 30 holds extras costing up to 22.
bool fits(const LineExtras &line, const LineExtras &unit, int lineLength)
{
    if ((unit.endTaken() && line.endTaken()) || (unit.midEllipsis && line.midEllipsis) ||
        line.quotes + unit.quotes > 2)
        return false;
    return line.cost() + unit.cost() + 8 <= lineLength;
}

void merge(LineExtras &line, const LineExtras &unit)
{
    line.quotes += unit.quotes;
    line.midEllipsis = line.midEllipsis || unit.midEllipsis;
    line.endEllipsis = line.endEllipsis || unit.endEllipsis;
    line.unicodeEllipsis = line.unicodeEllipsis || unit.unicodeEllipsis;
    line.tokens.insert(line.tokens.end(), unit.tokens.begin(), unit.tokens.end());
}

// A line with room for the unit: a few random tries, then the first that fits; -1 if none.
int lineFor(const LineExtras &unit, const std::vector<LineExtras> &lines,
            const std::vector<int> &lengths, Rng &rng)
{
    const int count = static_cast<int>(lines.size());
    auto fitsAt = [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        return fits(lines[at], unit, lengths[at]);
    };
    // Random tries come first because the scan below favours the earliest lines and would crowd
    // the extras at the top of the poem.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int i = rng.below(count);
        if (fitsAt(i))
            return i;
    }
    for (int i = 0; i < count; ++i) {
        if (fitsAt(i))
            return i;
    }
    return -1;
}

// Units are placed one by one, so the room in a line is judged with the extras already merged into
// it. The lengths themselves do not change, which keeps the poem's character total.
std::vector<LineExtras> spreadExtras(const PoemExtras &x, const std::vector<int> &lengths, Rng &rng)
{
    std::vector<LineExtras> lines(lengths.size());
    for (LineExtras unit : extraUnits(x, rng)) {
        int chosen = lineFor(unit, lines, lengths, rng);
        if (chosen < 0 && unit.endEllipsis) {
            unit.endEllipsis = false; // every line end is taken: try inside a line
            unit.midEllipsis = true;
            chosen = lineFor(unit, lines, lengths, rng);
        }
        if (chosen < 0)
            throw std::runtime_error("no room for the extras of a poem");
        merge(lines[static_cast<std::size_t>(chosen)], unit);
    }
    return lines;
}

} // namespace

Text renderPoem(const PoemPlan &plan, Rng &rng)
{
    const Text eol = plan.lfOnly ? Text(U"\n") : Text(U"\r\n");
    std::vector<Text> out;
    if (plan.opening != Opening::Verse)
        out = {plan.firstLine, Text()};
    const int bodyLines = plan.lines - static_cast<int>(out.size());
    const Stanzas stanzas =
        layoutStanzas(bodyLines, plan.doubleGaps, plan.opening == Opening::Verse, rng);
    int verses = 0;
    for (int size : stanzas.sizes)
        verses += size;
    // Empty lines cost only their line end, and none follows the last line. For 807 characters in
    // 31 lines with CRLF and a 16-character title, 807 - 60 - 16 leaves 731 for the verses.
    const int bodyChars = plan.chars - (plan.lines - 1) * length(eol) -
                          length(plan.firstLine) * (out.empty() ? 0 : 1);
    const std::vector<int> lengths = lineLengths(bodyChars, verses, plan.longLine, rng);
    const std::vector<LineExtras> extras = spreadExtras(plan.extras, lengths, rng);
    std::size_t next = 0;
    for (std::size_t s = 0; s < stanzas.sizes.size(); ++s) {
        if (s > 0)
            out.emplace_back();
        if (s > 0 && stanzas.doubleGapAfter[s - 1])
            out.emplace_back();
        for (int i = 0; i < stanzas.sizes[s]; ++i, ++next)
            out.push_back(renderLine(lengths[next], extras[next], rng));
    }
    Text text;
    text.reserve(static_cast<std::size_t>(plan.chars));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0)
            text += eol;
        text += out[i];
    }
    if (length(text) != plan.chars || static_cast<int>(out.size()) != plan.lines)
        throw std::logic_error("poem size miscounted");
    return text;
}
