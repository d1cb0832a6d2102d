#pragma once

#include "rng.h"
#include "unicode.h"

#include <vector>

constexpr int kAnthologyRows = 761;

// The place-and-date texts of the anthology, one per row in the order of writing.
struct DatePlan
{
    std::vector<Text> rowTexts;
    std::vector<int> valueOfRow; // rows with the same number carry the same text
};

DatePlan planDates(Rng &rng);
