#pragma once

#include "rng.h"

#include <vector>

// Length and line count of one poem's text, and the rows that are unlike the rest.
struct PoemSize
{
    int chars = 0;
    int lines = 0;
    bool lfOnly = false;
    bool longLine = false;
    bool pinned = false; // its size is one of the anthology's fixed figures
};

std::vector<PoemSize> planSizes(int rows, Rng &rng);
