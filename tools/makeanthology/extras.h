#pragma once

#include "anthology.h"

// Shares out the quotation marks, apostrophes, ellipses and the rarer signs among the
// poems, so that the whole anthology holds each of them the intended number of times.
void spreadExtras(std::vector<RowPlan> &rows, Rng &rng);
