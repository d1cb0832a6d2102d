#pragma once

#include <QString>

namespace store {

class PoemList;

// The statement that lists every poem, in the order of writing.
QString browseStatement();

// The statement that finds the poems whose title, date or text contains a term. The term
// is never part of the text: it reaches the engine as the bound value searchPattern(term).
QString searchStatement();
// The term framed by percent signs. No poem holds a NUL, so a term with one finds nothing:
// its pattern is the null text, which reaches the engine as NULL (the engine would read a
// text pattern only up to the NUL). A pattern over the engine's length limit stays text so
// that the engine still refuses it.
QString searchPattern(const QString &term);

// The term of the list's search statement as the user typed it; empty when the list holds
// the browse statement (or none). The list keeps the term nowhere but in its bound value.
QString searchTerm(const PoemList &list);

// Re-open the list on every poem, or on the poems that contain term (used as typed).
// Engine errors pass to the caller; the list then stays closed.
void showAllPoems(PoemList &list);
void searchPoems(PoemList &list, const QString &term);

} // namespace store
