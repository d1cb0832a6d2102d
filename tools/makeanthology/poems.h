#pragma once

#include "rng.h"
#include "unicode.h"

// How a poem's text opens.
enum class Opening {
    Title,   // the title, then an empty line
    Heading, // a line in capitals that differs from the title, then an empty line
    Verse,   // straight into the first stanza
};

// Marks and words a poem's body has to carry somewhere in its lines.
struct PoemExtras
{
    int quotes = 0;            // „…” pairs
    int ellipses = 0;          // "..."
    int apostrophes = 0;       // ’s
    int turnedApostrophes = 0; // ‘s
    int sections = 0;          // §
    int daggers = 0;           // †
    int guillemets = 0;        // «…»
    int unicodeEllipses = 0;   // …
    int diaereses = 0;         // the one word with ë
};

struct PoemPlan
{
    int chars = 0; // whole text, line ends included
    int lines = 0;
    bool lfOnly = false;
    Opening opening = Opening::Title;
    Text firstLine; // the title or the heading; unused for Opening::Verse
    int doubleGaps = 0;
    bool longLine = false; // one line of kLongestLine characters
    PoemExtras extras;
};

constexpr int kLongestLine = 215;

// The poem's text, exactly plan.chars characters in plan.lines lines.
Text renderPoem(const PoemPlan &plan, Rng &rng);
