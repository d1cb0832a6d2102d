/*
 * Draws integers that follow a given distribution and adjusts a set of them to an exact median.
 * sampleSorted takes one value from each of `count` equal slices of the curve, which keeps even a
 * small sample close to its shape. pinMedian then overwrites single entries in place, so positions
 * stay matched with the caller's other data, though the values may no longer be ascending.
 */
#include "figures.h"

#include <algorithm>
#include <stdexcept>

std::vector<int> sampleSorted(const std::vector<Quantile> &curve, int count, Rng &rng)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        // position along the curve in millionths
        const long long at = (static_cast<long long>(i) * 1000 + rng.below(1000)) * 1000 / count;
        std::size_t k = 1;
        while (k + 1 < curve.size() && curve[k].permille * 1000LL <= at)
            ++k;
        const Quantile &lo = curve[k - 1];
        const Quantile &hi = curve[k];
        const long long span = (hi.permille - lo.permille) * 1000LL;
        // Between points (250, 10) and (500, 30), position 400000 gives 10 + 20 * 150000 / 250000
        // = 22.
        values.push_back(static_cast<int>(lo.value + (hi.value - lo.value) *
                                                         (at - lo.permille * 1000LL) / span));
    }
    std::sort(values.begin(), values.end());
    return values;
}

int medianOf(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value. It sorts its own copy, so the caller's order survives.
    return values[values.size() / 2];
}

void pinMedian(std::vector<int> &values, const std::vector<bool> &locked, int target)
{
    const int middle = static_cast<int>(values.size()) / 2; // index of the median, 0-based
    int below = 0;
    int equal = 0;
    std::vector<std::size_t> under;
    std::vector<std::size_t> over;
    for (std::size_t i = 0; i < values.size(); ++i) {
        below += values[i] < target ? 1 : 0;
        equal += values[i] == target ? 1 : 0;
        if (!locked[i] && values[i] < target)
            under.push_back(i);
        if (!locked[i] && values[i] > target)
            over.push_back(i);
    }
    // raise the largest values under the target, or lower the smallest above it
    std::sort(under.begin(), under.end(),
              [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    std::sort(over.begin(), over.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    // With middle 380 and 383 values below, the three largest free ones are raised.
    for (std::size_t i = 0; below > middle; ++i, --below) {
        if (i >= under.size())
            throw std::runtime_error("median cannot be pinned");
        values[under[i]] = target;
    }
    // With 370 below and 5 equal, six values are lowered, until the sum of 381 passes index 380.
    for (std::size_t i = 0; below + equal <= middle; ++i, ++equal) {
        if (i >= over.size())
            throw std::runtime_error("median cannot be pinned");
        values[over[i]] = target;
    }
}
