#pragma once

#include <QList>
#include <QStringView>

// A run of characters in a text: start and length in UTF-16 code units.
struct TextRange
{
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool operator==(const TextRange &) const = default;
};

// Where a search term occurs in a text by the search's own rule: ASCII letters match without
// regard to case, every other character (ő, Ő, é …) only itself. Occurrences that overlap or
// touch are joined into one range, in text order. An empty term marks nothing, and so does a
// term with a wildcard of the search (% or _), whose matches are not runs of its own letters.
QList<TextRange> termRanges(QStringView text, QStringView term);
