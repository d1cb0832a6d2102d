#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace store {

// Everything the program asks of the engine, and the rule the engine finds a term by, said
// once: the statement texts, the search's pattern, and the matcher that shows a search's hits
// by that same rule.

// A statement for the poem list: its text, the value bound to its parameter ?1 where it has
// one (a null text binds NULL), and the search term it was made from, empty where none.
struct Query
{
    QString sql;
    std::optional<QString> parameter = std::nullopt;
    QString term = {};
};

// Every poem, in the order of writing.
Query browseQuery();

// The poems whose title, date or text contains term, used as typed. The term never becomes
// part of the text: the engine gets it framed by percent signs as the bound value of ?1.
Query searchQuery(const QString &term);

// Counts the rows of a statement, whose text it carries unchanged.
QString countStatement(const QString &sql);

// One poem's whole text by its identifier, bound to ?1.
QString textStatement();

// A run of characters in a text: start and length in UTF-16 code units.
struct TextRange
{
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool operator==(const TextRange &) const = default;
};

// Where term occurs in text by the search's rule (the engine's LIKE without a collation of
// its own): ASCII letters match without regard to case, every other character (ő, Ő, é …)
// only itself. Occurrences that overlap or touch are joined into one range, in text order.
// An empty term marks nothing, and so does a term with a wildcard (% or _), whose matches are
// not runs of its own letters.
QList<TextRange> termRanges(QStringView text, QStringView term);

} // namespace store
