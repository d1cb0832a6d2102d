#pragma once

#include "rng.h"
#include "unicode.h"

#include <vector>

// Words joined by single spaces whose total length is exactly budget characters.
// Words before the last may carry a comma; at most maxWords words are used.
std::vector<Text> fillWords(int budget, int maxWords, int commaPercent, Rng &rng);
Text joinWords(const std::vector<Text> &words);

// What a line has to hold besides its ordinary words.
struct LineExtras
{
    int quotes = 0;               // spans in „ and ”
    bool midEllipsis = false;     // "..." after a word inside the line
    bool endEllipsis = false;     // the line ends in "..."
    bool unicodeEllipsis = false; // the line ends in the one-character ellipsis
    std::vector<Text> tokens;     // fixed words such as ’s or §

    // Characters the extras take, separating spaces included.
    int cost() const;
    bool endTaken() const { return endEllipsis || unicodeEllipsis; }
};

// A verse line of exactly the given length, first letter in capitals.
Text renderLine(int lineLength, const LineExtras &extras, Rng &rng);

// A title or heading in capitals of exactly the given length and at most seven words.
Text renderCapitals(int textLength, bool ellipsis, Rng &rng);
