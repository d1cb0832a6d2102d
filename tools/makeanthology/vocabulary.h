#pragma once

#include "unicode.h"

#include <vector>

// Longest word the line filler may need to close a line to its exact length.
constexpr int kLongestClosingWord = 14;

// Words of the made-up poems, in small letters.
const std::vector<Text> &vocabulary();
// Words of exactly n characters; every n from 1 to kLongestClosingWord has some.
const std::vector<Text> &wordsOfLength(int n);

// Places of writing; the first is where most poems were written.
const std::vector<Text> &placeNames();

// Months 1..12, written out and abbreviated with a full stop.
Text monthName(int month);
Text monthAbbreviation(int month);
