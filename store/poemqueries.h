#pragma once

#include <QString>

namespace store {

class PoemList;

// Re-open the list on every poem, or on the poems that contain term (used as typed), on the
// first row. Engine errors pass to the caller; the list then stays closed and keeps the
// statement that failed.
void showAllPoems(PoemList &list);
void searchPoems(PoemList &list, const QString &term);

} // namespace store
