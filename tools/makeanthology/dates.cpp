/*
 * Builds the distinct place-and-date texts and deals them out to the rows so that fixed totals
 * hold: rows per form, rows at the main place, the longest text and the median length. planDates
 * runs the steps in an order they depend on: row counts first, then places, which are balanced by
 * rows, then texts, which contain the place, then the median, which weighs each text by its rows.
 * The steps share one vector of values and change it in place; each keeps what the earlier ones
 * settled. Loops that rely on luck have a guard and throw when it runs out.
 */
#include "dates.h"

#include "chronology.h"
#include "datevalue.h"
#include "vocabulary.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// Every value starts with one row, so a quota needs at least as many rows as values.
struct FormQuota
{
    DateForm form;
    int rows;
    int values;
};

// Rows and distinct texts of every form: 761 rows, 249 distinct texts.
constexpr FormQuota kQuotas[] = {
    {DateForm::Month, 341, 70},
    {DateForm::MonthRange, 82, 20},
    {DateForm::Day, 75, 35},
    {DateForm::DayQualified, 68, 30},
    {DateForm::DayRange, 67, 28},
    {DateForm::SpanQualified, 27, 10},
    {DateForm::AbbreviatedSpanQualified, 27, 10},
    {DateForm::DayRangeQualified, 18, 8},
    {DateForm::MonthQualified, 15, 8},
    {DateForm::Span, 8, 5},
    {DateForm::YearOnly, 7, 4},
    {DateForm::PossessiveQualified, 7, 5},
    {DateForm::Season, 6, 4},
    {DateForm::QualifiedToDay, 4, 3},
    {DateForm::Irregular, 9, kIrregularVariants},
};

constexpr int kBusiestValueRows = 54;
constexpr int kBusiestPlaceRows = 361;
constexpr int kLongestText = 58;
constexpr int kMedianLength = 24;
constexpr int kMainPlace = 0;
constexpr int kMultiWordPlace = 1;

std::vector<DateValue> makeValues()
{
    std::vector<DateValue> values;
    for (const FormQuota &quota : kQuotas) {
        for (int i = 0; i < quota.values; ++i) {
            DateValue v;
            v.form = quota.form;
            // Numbers the values within their form; rendering uses it to choose the qualifier,
            // season or irregular pattern.
            v.variant = i;
            values.push_back(v);
        }
    }
    auto first = [&values](DateForm form) {
        return std::find_if(values.begin(), values.end(),
                            [form](const DateValue &v) { return v.form == form; });
    };
    auto busiest = first(DateForm::Month);
    busiest->place = kMainPlace;
    busiest->rows = kBusiestValueRows;
    busiest->fixedRows = busiest->fixedPlace = true;
    auto longest = first(DateForm::SpanQualified);
    longest->place = kMultiWordPlace; // its place name makes it the longest text
    longest->fixedPlace = true;
    auto yearOnly = first(DateForm::YearOnly);
    // These add up to the 7 rows of the YearOnly quota, so spreadRows has nothing left to give
    // this form.
    const int yearOnlyRows[] = {2, 2, 1, 2};
    for (int i = 0; i < 4; ++i) {
        yearOnly[i].rows = yearOnlyRows[i];
        yearOnly[i].fixedRows = true;
        yearOnly[i].fixedPlace = i < 2;
        yearOnly[i].place = i < 2 ? kUnknownPlace : kNoPlace;
    }
    // Running to the end works because Irregular is the last entry of kQuotas. Its nine values
    // keep their single row, which uses up the quota of 9.
    for (auto it = first(DateForm::Irregular); it != values.end(); ++it) {
        it->fixedRows = true;
        it->fixedPlace = it->variant == kFreePhraseVariant;
    }
    return values;
}

void spreadRows(std::vector<DateValue> &values, Rng &rng)
{
    for (const FormQuota &quota : kQuotas) {
        std::vector<DateValue *> open;
        int rest = quota.rows;
        for (DateValue &v : values) {
            if (v.form != quota.form)
                continue;
            // What remains is the quota less the rows already held. For Month that is 341 - 54 -
            // 69 = 218 rows to share among the 69 open values.
            rest -= v.rows;
            if (!v.fixedRows)
                open.push_back(&v);
        }
        // Both caps stay below the 54 rows of the busiest value, so no other value can catch up
        // with it.
        const int cap = quota.form == DateForm::Month ? 30 : 12;
        std::vector<int> weights;
        for (std::size_t i = 0; i < open.size(); ++i) {
            const int w = rng.between(1, 6);
            // Squaring stretches the weights to 1..36, so a few values collect many rows and most
            // stay small.
            weights.push_back(w * w);
        }
        for (; rest > 0; --rest) {
            const auto i = static_cast<std::size_t>(rng.weighted(weights));
            // A full value drops out of the draw by losing its weight.
            if (++open[i]->rows >= cap)
                weights[i] = 0;
        }
    }
}

int mainPlaceRows(const std::vector<DateValue> &values)
{
    int rows = 0;
    for (const DateValue &v : values)
        rows += v.place == kMainPlace ? v.rows : 0;
    return rows;
}

// Moves rows between two Month values, one at the main place and one elsewhere, until the
// main place holds exactly its share.
void balanceMainPlace(std::vector<DateValue> &values, Rng &rng)
{
    // Each accepted move shifts one row, so the total can't overshoot. With 358 rows at the main
    // place, three moves bring it to 361.
    int mainRows = mainPlaceRows(values);
    for (int guard = 0; mainRows != kBusiestPlaceRows; ++guard) {
        if (guard > 1000000)
            throw std::runtime_error("cannot balance the main place");
        const bool grow = mainRows < kBusiestPlaceRows;
        const int count = static_cast<int>(values.size());
        DateValue &a = values[static_cast<std::size_t>(rng.below(count))];
        DateValue &b = values[static_cast<std::size_t>(rng.below(count))];
        // Both values being Month keeps the quota of every form intact, and skipping fixed rows
        // protects the busiest value.
        if (a.form != DateForm::Month || b.form != DateForm::Month || a.fixedRows || b.fixedRows)
            continue;
        DateValue &giver = grow ? b : a;
        DateValue &taker = grow ? a : b;
        // The giver keeps at least one row so that its text stays in use, and the taker stops at
        // 40, still under the busiest value.
        if (a.place == kMainPlace && b.place != kMainPlace && giver.rows > 1 && taker.rows < 40) {
            --giver.rows;
            ++taker.rows;
            mainRows += grow ? 1 : -1;
        }
    }
}

void assignPlaces(std::vector<DateValue> &values, Rng &rng)
{
    std::vector<DateValue *> open;
    for (DateValue &v : values) {
        if (!v.fixedPlace)
            open.push_back(&v);
    }
    rng.shuffle(open);
    const int placeCount = static_cast<int>(placeNames().size());
    std::vector<int> weights(static_cast<std::size_t>(placeCount), 0);
    // Falling weights make low-numbered places commoner: place 2 gets 13, place 3 gets 9, places
    // from 25 on get 1. Places 0 and 1 keep weight 0, so the multi-word place stays with the one
    // value makeValues gave it.
    for (int p = 2; p < placeCount; ++p)
        weights[static_cast<std::size_t>(p)] = 1 + 24 / p;
    // The busiest value already sits at the main place, so its rows count from the start.
    int mainRows = kBusiestValueRows;
    for (std::size_t i = 0; i < open.size(); ++i) {
        DateValue &v = *open[i];
        if (i + 2 < static_cast<std::size_t>(placeCount)) {
            v.place = static_cast<int>(i) + 2; // every place is used at least once
        } else if (mainRows + v.rows <= kBusiestPlaceRows && rng.percent(75)) {
            v.place = kMainPlace;
            mainRows += v.rows;
        } else {
            v.place = rng.weighted(weights);
        }
    }
    balanceMainPlace(values, rng);
}

bool acceptable(const DateValue &v, const std::set<Text> &used)
{
    return !used.contains(v.text) && length(v.text) < kLongestText;
}

void rollTexts(std::vector<DateValue> &values, Rng &rng)
{
    std::set<Text> used;
    for (std::size_t i = 0; i < values.size(); ++i) {
        DateValue &v = values[i];
        // Just one value matches, since assignPlaces never hands out the multi-word place. It must
        // reach exactly 58 characters while the others stay below, which makes the longest text
        // unique.
        const bool longest = v.form == DateForm::SpanQualified && v.place == kMultiWordPlace;
        for (int attempt = 0;; ++attempt) {
            if (attempt > 100000)
                throw std::runtime_error("cannot draw a distinct date");
            rollDate(v, rng);
            v.text = renderDate(v);
            if (longest ? length(v.text) == kLongestText && !used.contains(v.text)
                        : acceptable(v, used))
                break;
        }
        used.insert(v.text);
    }
}

// Redraws values until the median length over all rows is the intended one; only
// values that move a row across the median are redrawn, and always to that length.
void pinMedianLength(std::vector<DateValue> &values, Rng &rng)
{
    std::set<Text> used;
    int rows = 0;
    int below = 0;
    int equal = 0;
    for (const DateValue &v : values) {
        used.insert(v.text);
        rows += v.rows;
        below += length(v.text) < kMedianLength ? v.rows : 0;
        equal += length(v.text) == kMedianLength ? v.rows : 0;
    }
    // With 761 rows the median has index 380. It is 24 characters long when at most 380 rows are
    // shorter and more than 380 are shorter or equal.
    const int middle = rows / 2;
    for (int guard = 0; below > middle || below + equal <= middle; ++guard) {
        if (guard > 1000000)
            throw std::runtime_error("cannot pin the median date length");
        DateValue &v = values[static_cast<std::size_t>(rng.below(static_cast<int>(values.size())))];
        const bool tooShort = length(v.text) < kMedianLength;
        // Skips values that must keep their text or length, and those on the side that is not
        // overfull. Too many short rows call for redrawing a short value, too few for redrawing a
        // long one.
        if (v.form == DateForm::YearOnly || v.place == kMultiWordPlace || !v.hasYear() ||
            length(v.text) == kMedianLength || tooShort != (below > middle))
            continue;
        DateValue changed = v;
        rollDate(changed, rng);
        changed.text = renderDate(changed);
        if (length(changed.text) != kMedianLength || used.contains(changed.text))
            continue;
        used.erase(v.text);
        used.insert(changed.text);
        // A redrawn value takes all its rows along: with 383 rows below, one short value of 5 rows
        // leaves 378 and ends the loop.
        below -= tooShort ? v.rows : 0;
        equal += v.rows;
        v = changed;
    }
}

} // namespace

DatePlan planDates(Rng &rng)
{
    std::vector<DateValue> values = makeValues();
    spreadRows(values, rng);
    assignPlaces(values, rng);
    rollTexts(values, rng);
    pinMedianLength(values, rng);
    DatePlan plan;
    plan.valueOfRow = orderRows(values, rng);
    // Texts are distinct by now, so rows share a text exactly when they share a value index.
    for (int value : plan.valueOfRow)
        plan.rowTexts.push_back(values[static_cast<std::size_t>(value)].text);
    return plan;
}
