#pragma once

#include "datevalue.h"

#include <vector>

// Rows in the order of writing, as indexes into values (each value repeated for its
// rows). The year never goes back except at exactly two rows, placed late by mistake.
std::vector<int> orderRows(const std::vector<DateValue> &values, Rng &rng);

// How often the year goes back from one row to the next; rows without a year are skipped.
int yearDecreases(const std::vector<int> &rows, const std::vector<DateValue> &values);
