#pragma once

#include "rng.h"

#include <vector>

// A point of a distribution: `value` at `permille` of the way through the sorted values.
struct Quantile
{
    int permille;
    int value;
};

// count values drawn along the piecewise linear curve through the quantiles, ascending.
std::vector<int> sampleSorted(const std::vector<Quantile> &curve, int count, Rng &rng);

// Moves the fewest free values onto target so that the median (the middle value of an
// odd count) becomes target; values whose `locked` flag is set stay as they are.
void pinMedian(std::vector<int> &values, const std::vector<bool> &locked, int target);

// The middle value of the sorted values (count must be odd).
int medianOf(std::vector<int> values);
