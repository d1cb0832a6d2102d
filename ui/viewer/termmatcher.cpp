#include "termmatcher.h"

#include <QString>

namespace {

// Folds only A-Z, as the engine's LIKE does without a collation of its own.
QString asciiFolded(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (const QChar c : text)
        *out++ = (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
    return folded;
}

} // namespace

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
