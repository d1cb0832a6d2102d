#include "poemsql.h"

namespace store {

namespace {

// The engine refuses a LIKE pattern longer than this many bytes.
constexpr qsizetype likePatternLimit = 50'000;

// The term framed by percent signs. No poem holds a NUL, so a term with one finds nothing:
// its pattern is the null text, which reaches the engine as NULL (the engine would read a
// text pattern only up to the NUL). A pattern over the engine's limit stays text so that
// the engine still refuses it.
QString searchPattern(const QString &term)
{
    const QString pattern = QLatin1Char('%') + term + QLatin1Char('%');
    if (term.contains(QChar(u'\0')) && pattern.toUtf8().size() <= likePatternLimit)
        return QString();
    return pattern;
}

// Folds only A-Z, as the engine's LIKE does.
QString asciiFolded(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (const QChar c : text)
        *out++ = (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
    return folded;
}

} // namespace

Query browseQuery()
{
    return {QStringLiteral("Select * from tbl_Data"), std::nullopt, QString()};
}

Query searchQuery(const QString &term)
{
    return {
        QStringLiteral("Select * FROM tbl_Data WHERE CIM like ?1 or DATUM like ?1 or VERS like ?1"),
        searchPattern(term), term};
}

QString countStatement(const QString &sql)
{
    return QLatin1String("SELECT COUNT(*) FROM ( ") + sql + QLatin1String(" ) A");
}

QString textStatement()
{
    return QStringLiteral("SELECT VERS FROM tbl_Data WHERE AZ = ?1");
}

QList<TextRange> termRanges(QStringView text, QStringView term)
{
    QList<TextRange> ranges;
    if (term.isEmpty() || term.contains(u'%') || term.contains(u'_'))
        return ranges;
    const QString haystack = asciiFolded(text);
    const QString needle = asciiFolded(term);
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        const int start = int(at);
        if (!ranges.isEmpty() && start <= ranges.last().end())
            ranges.last().length = start + int(needle.size()) - ranges.last().start;
        else
            ranges.append({start, int(needle.size())});
    }
    return ranges;
}

} // namespace store
