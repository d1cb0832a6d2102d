#include "poemqueries.h"

#include "poemlist.h"

namespace store {

QString browseStatement()
{
    return QStringLiteral("Select * from tbl_Data");
}

QString searchStatement()
{
    return QStringLiteral(
        "Select * FROM tbl_Data WHERE CIM like ?1 or DATUM like ?1 or VERS like ?1");
}

QString searchPattern(const QString &term)
{
    constexpr qsizetype likePatternLimit = 50'000;
    const QString pattern = QLatin1Char('%') + term + QLatin1Char('%');
    if (term.contains(QChar(u'\0')) && pattern.toUtf8().size() <= likePatternLimit)
        return QString();
    return pattern;
}

QString searchTerm(const PoemList &list)
{
    const std::optional<QString> pattern = list.boundValue();
    if (list.statement() != searchStatement() || !pattern || pattern->size() < 2)
        return {};
    return pattern->mid(1, pattern->size() - 2);
}

void showAllPoems(PoemList &list)
{
    list.close();
    list.clearStatement();
    list.setStatement(browseStatement());
    list.open();
}

void searchPoems(PoemList &list, const QString &term)
{
    const QString pattern = searchPattern(term);
    list.close();
    list.clearStatement();
    list.setStatement(searchStatement(), pattern);
    list.open();
}

} // namespace store
