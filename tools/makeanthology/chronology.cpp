/*
 * Sorts the distinct dates by time of writing, repeats each one for its rows, then moves two rows
 * out of order. orderRows does the sorting and repeating and calls misplaceOne until two moves
 * have succeeded, with yearDecreases as the measure that judges each try. All randomness comes
 * from the caller's Rng, so the number and order of draws decide the result.
 */
#include "chronology.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

constexpr int kMisplacedRows = 2;

// Moves one single-row value to a random later place and keeps the move only when it
// adds exactly one step back in the years.
bool misplaceOne(std::vector<int> &rows, const std::vector<DateValue> &values, Rng &rng)
{
    const int before = yearDecreases(rows, values);
    const int from = rng.below(static_cast<int>(rows.size()));
    const DateValue &moved = values[static_cast<std::size_t>(rows[static_cast<std::size_t>(from)])];
    if (moved.rows != 1 || !moved.hasYear())
        return false;
    std::vector<int> trial = rows;
    const int value = trial[static_cast<std::size_t>(from)];
    trial.erase(trial.begin() + from);
    const int to = rng.below(static_cast<int>(trial.size()) + 1);
    // After the erase, inserting at `from` restores the old order and `from + 1` merely swaps two
    // neighbours, so a move must go at least two places later.
    if (to <= from + 1)
        return false;
    trial.insert(trial.begin() + to, value);
    // Years 1901, 1902, 1903 with the first moved last become 1902, 1903, 1901, one decrease more.
    // A move within one year adds none and is dropped, with rows still untouched.
    if (yearDecreases(trial, values) != before + 1)
        return false;
    rows = trial;
    return true;
}

} // namespace

int yearDecreases(const std::vector<int> &rows, const std::vector<DateValue> &values)
{
    int decreases = 0;
    // Starting at 0 keeps the first dated row from counting. Years 1905, none, 1903, 1904 give 1.
    int previous = 0;
    for (int row : rows) {
        const DateValue &v = values[static_cast<std::size_t>(row)];
        if (!v.hasYear())
            continue;
        decreases += v.year < previous ? 1 : 0;
        previous = v.year;
    }
    return decreases;
}

std::vector<int> orderRows(const std::vector<DateValue> &values, Rng &rng)
{
    const int count = static_cast<int>(values.size());
    std::vector<long long> keys;
    for (const DateValue &v : values) {
        // the undated poem goes where another one of the same notebook stands
        keys.push_back(v.hasYear() ? v.key()
                                   : values[static_cast<std::size_t>(rng.below(count))].key());
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    std::vector<int> rows;
    for (int value : order)
        rows.insert(rows.end(),
                    static_cast<std::size_t>(values[static_cast<std::size_t>(value)].rows), value);
    for (int moved = 0, guard = 0; moved < kMisplacedRows; ++guard) {
        if (guard > 100000)
            throw std::runtime_error("cannot misplace rows");
        moved += misplaceOne(rows, values, rng) ? 1 : 0;
    }
    return rows;
}
