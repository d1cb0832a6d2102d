#include "likematch.h"

#include "storedrows.h"

namespace testsupport {

namespace {

bool sameCharacter(char32_t a, char32_t b)
{
    const auto fold = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
    return fold(a) == fold(b);
}

std::u32string_view upToNul(const CodePoints &text)
{
    return std::u32string_view(text).substr(0, text.find(U'\0'));
}

} // namespace

CodePoints codePoints(QStringView text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return CodePoints(ucs4.begin(), ucs4.end());
}

// Greedy matching with one back-track point: on a mismatch the last '%' takes one more
// character of the text.
bool likeMatches(const CodePoints &fullPattern, const CodePoints &fullText)
{
    const std::u32string_view pattern = upToNul(fullPattern);
    const std::u32string_view text = upToNul(fullText);
    size_t p = 0;
    size_t t = 0;
    size_t star = std::u32string_view::npos;
    size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == U'%') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == U'_' || sameCharacter(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'%')
        ++p;
    return p == pattern.size();
}

CodePoints containsPattern(const QString &term)
{
    const QByteArray bound = (QLatin1Char('%') + term + QLatin1Char('%')).toUtf8();
    return codePoints(QString::fromUtf8(bound));
}

QList<qint64> rowsContaining(const std::vector<StoredRow> &rows, const QString &term)
{
    // No text holds a NUL, so no row contains a term with one.
    if (term.contains(QChar(u'\0')))
        return {};
    const CodePoints pattern = containsPattern(term);
    QList<qint64> ids;
    for (const StoredRow &row : rows) {
        for (const auto &column : {row.title, row.date, row.text}) {
            if (column && likeMatches(pattern, codePoints(QString::fromUtf8(*column)))) {
                ids.append(row.id);
                break;
            }
        }
    }
    return ids;
}

} // namespace testsupport
