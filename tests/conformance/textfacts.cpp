#include "anthologyfacts.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QStringList linesOf(const QString &text)
{
    static const QRegularExpression lineEnd(u"\r\n|\n"_s);
    return text.split(lineEnd);
}

void measureTitleSharing(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    QHash<QString, QSet<QString>> datesOfTitle;
    QHash<QString, int> rowsOfTitle;
    for (const StoredPoem &poem : poems) {
        datesOfTitle[poem.cim].insert(poem.datum);
        ++rowsOfTitle[poem.cim];
    }
    int shared = 0;
    int sharedRows = 0;
    int sameDate = 0;
    int allDatesDiffer = 0;
    for (auto it = rowsOfTitle.cbegin(); it != rowsOfTitle.cend(); ++it) {
        if (it.value() < 2)
            continue;
        ++shared;
        sharedRows += it.value();
        const qsizetype dates = datesOfTitle[it.key()].size();
        sameDate += dates == 1 ? 1 : 0;
        allDatesDiffer += dates == it.value() ? 1 : 0;
    }
    facts[u"distinct titles"_s] = number(rowsOfTitle.size());
    facts[u"shared titles"_s] = number(shared) + u" titles on "_s + number(sharedRows) + u" rows"_s;
    facts[u"shared titles by dates"_s] =
        number(allDatesDiffer) + u" all differ, "_s + number(sameDate) + u" all equal"_s;
}

} // namespace

void measureTitles(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    if (poems.isEmpty())
        return;
    QList<int> lengths;
    int overSevenWords = 0;
    QStringList notInCapitals;
    for (const StoredPoem &poem : poems) {
        lengths.append(static_cast<int>(poem.cim.size()));
        overSevenWords += poem.cim.split(u' ').size() > 7 ? 1 : 0;
        if (poem.cim != poem.cim.toUpper())
            notInCapitals.append(poem.cim);
    }
    facts[u"title length min/median/max"_s] =
        number(*std::min_element(lengths.begin(), lengths.end())) + u'/' +
        number(medianOf(lengths)) + u'/' +
        number(*std::max_element(lengths.begin(), lengths.end()));
    facts[u"titles over seven words"_s] = number(overSevenWords);
    facts[u"titles not in capitals"_s] = number(notInCapitals.size());
    int smallLetters = 0;
    for (const QString &title : notInCapitals)
        smallLetters += static_cast<int>(
            std::count_if(title.begin(), title.end(), [](QChar c) { return c.isLower(); }));
    facts[u"small letters in titles"_s] = number(smallLetters);
    measureTitleSharing(poems, facts);
}

namespace {

void measureSizes(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    QList<int> lengths;
    QList<int> lineCounts;
    qsizetype longestLine = 0;
    for (const StoredPoem &poem : poems) {
        const QStringList lines = linesOf(poem.vers);
        lengths.append(static_cast<int>(poem.vers.size()));
        lineCounts.append(static_cast<int>(lines.size()));
        for (const QString &line : lines)
            longestLine = std::max(longestLine, line.size());
    }
    const auto range = [](const QList<int> &v) {
        return number(*std::min_element(v.begin(), v.end())) + u'/' + number(medianOf(v)) + u'/' +
               number(*std::max_element(v.begin(), v.end()));
    };
    facts[u"text length min/median/max"_s] = range(lengths);
    facts[u"text lines min/median/max"_s] = range(lineCounts);
    const auto longest = std::max_element(lengths.begin(), lengths.end()) - lengths.begin();
    facts[u"lines of the longest text"_s] = number(lineCounts[longest]);
    facts[u"longest line"_s] = number(longestLine);
    facts[u"texts over 32767/65535"_s] =
        number(std::count_if(lengths.begin(), lengths.end(), [](int n) { return n > 32767; })) +
        u'/' +
        number(std::count_if(lengths.begin(), lengths.end(), [](int n) { return n > 65535; }));
}

void measureLineEnds(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    QList<int> lfOnly;
    int mixed = 0;
    int endingWithLineEnd = 0;
    for (const StoredPoem &poem : poems) {
        const qsizetype lf = poem.vers.count(u'\n');
        const qsizetype cr = poem.vers.count(u'\r');
        const qsizetype crlf = poem.vers.count(u"\r\n"_s);
        if (cr == 0)
            lfOnly.append(static_cast<int>(lf));
        else if (cr != lf || crlf != lf)
            ++mixed;
        endingWithLineEnd += poem.vers.endsWith(u'\n') || poem.vers.endsWith(u'\r');
    }
    std::sort(lfOnly.begin(), lfOnly.end());
    QStringList counts;
    for (int n : lfOnly)
        counts.append(number(n));
    facts[u"line ends of LF-only texts"_s] = counts.join(u',');
    facts[u"texts mixing line ends"_s] = number(mixed);
    facts[u"texts ending with a line end"_s] = number(endingWithLineEnd);
}

void measureOpenings(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    int withTitle = 0;
    int differing = 0;
    int differingInCapitals = 0;
    int differingThenEmpty = 0;
    for (const StoredPoem &poem : poems) {
        const QStringList lines = linesOf(poem.vers);
        const bool thenEmpty = lines.size() > 1 && lines[1].isEmpty();
        if (lines[0] == poem.cim) {
            withTitle += thenEmpty ? 1 : 0;
            continue;
        }
        ++differing;
        differingInCapitals += inCapitals(lines[0]) ? 1 : 0;
        differingThenEmpty += thenEmpty ? 1 : 0;
    }
    facts[u"texts opening with title and empty line"_s] = number(withTitle);
    facts[u"first lines differing from title"_s] =
        number(differing) + u" rows, "_s + number(differingInCapitals) + u" in capitals, "_s +
        number(differingThenEmpty) + u" before an empty line"_s;
}

void measureStanzaBreaks(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    int doubles = 0;
    int longer = 0;
    for (const StoredPoem &poem : poems) {
        int run = 0;
        const QStringList lines = linesOf(poem.vers) << u"end"_s;
        for (const QString &line : lines) {
            if (line.isEmpty()) {
                ++run;
                continue;
            }
            doubles += run == 2 ? 1 : 0;
            longer += run > 2 ? 1 : 0;
            run = 0;
        }
    }
    facts[u"runs of two/more empty lines"_s] = number(doubles) + u'/' + number(longer);
}

} // namespace

void measureTexts(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    if (poems.isEmpty())
        return;
    measureSizes(poems, facts);
    QSet<QString> texts;
    for (const StoredPoem &poem : poems)
        texts.insert(poem.vers);
    facts[u"distinct texts"_s] = number(texts.size());
    measureLineEnds(poems, facts);
    measureOpenings(poems, facts);
    measureStanzaBreaks(poems, facts);
}
