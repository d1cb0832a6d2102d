#include "poemqueries.h"

#include "poemlist.h"
#include "poemsql.h"

namespace store {

void showAllPoems(PoemList &list)
{
    list.setQuery(browseQuery());
    list.open();
}

void searchPoems(PoemList &list, const QString &term)
{
    list.setQuery(searchQuery(term));
    list.open();
}

} // namespace store
