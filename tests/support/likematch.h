#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace testsupport {

struct StoredRow;

// A text as the matcher reads it: one element per code point.
using CodePoints = std::u32string;
CodePoints codePoints(QStringView text);

// The engine's default LIKE, written out independently: '%' is any run, '_' exactly one
// code point, no escape character, only the 26 ASCII letters fold case, every other code
// point matches itself alone. Pattern and text are read up to their first NUL, as the engine
// reads them.
bool likeMatches(const CodePoints &pattern, const CodePoints &text);

// The pattern the search hands to the engine: the term framed by percent signs, bound as
// UTF-8 (which turns a lone surrogate into '?').
CodePoints containsPattern(const QString &term);

// The identifiers of the rows whose title, date or text contains term (matches
// containsPattern(term)), in the rows' order; NULL columns match nothing, and no row contains
// a term with a NUL.
QList<qint64> rowsContaining(const std::vector<StoredRow> &rows, const QString &term);

} // namespace testsupport
