#pragma once

#include "poems.h"

#include <cstdint>
#include <string>
#include <vector>

// Everything decided about one row before its poem is written out.
struct RowPlan
{
    std::int64_t az = 0;
    Text title;
    Text datum;
    PoemPlan poem;
    std::uint64_t poemSeed = 0;
};

struct AnthologyPlan
{
    std::vector<RowPlan> rows;
    // Poems whose length may be changed to bring the file to its size; none of them is
    // near the median or among the longest.
    std::vector<std::size_t> adjustable;
};

// A finished row, text in UTF-8.
struct Row
{
    std::int64_t az = 0;
    std::string cim;
    std::string vers;
    std::string datum;
};

// The 761 rows of the anthology; AZ runs from firstAz to firstAz + 768 with 8 values left out.
AnthologyPlan planAnthology(std::uint64_t seed, std::int64_t firstAz);

// The rows, with `adjustment` characters spread over the adjustable poems (may be negative).
std::vector<Row> renderAnthology(const AnthologyPlan &plan, int adjustment);

// The characters each row gets of `adjustment`, indexed like plan.rows.
std::vector<int> adjustmentShares(const AnthologyPlan &plan, int adjustment);
Row renderRow(const RowPlan &row, int extraChars);
// Throws when two rows have the same text.
void requireDistinctTexts(const std::vector<Row> &rows);
