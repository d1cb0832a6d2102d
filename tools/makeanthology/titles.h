#pragma once

#include "rng.h"
#include "unicode.h"

#include <vector>

// Rows that share one title: the first group also shares its date, the other groups
// have a different date on every row.
using TitleGroups = std::vector<std::vector<int>>;

TitleGroups chooseSharedTitleRows(const std::vector<int> &dateValueOfRow, Rng &rng);

// One title per row, in capitals; rows of a group get the same title.
std::vector<Text> planTitles(const TitleGroups &groups, int rows, Rng &rng);
