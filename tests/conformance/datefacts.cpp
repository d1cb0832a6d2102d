#include "anthologyfacts.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The written forms of a date, from the description of the shipped anthology.
const QList<std::pair<QString, QRegularExpression>> &dateForms()
{
    static const QString place = u"[^,]+, \\d{4}\\."_s;
    static const QString month =
        u"(?:január|február|március|április|május|június|július|augusztus|szeptember|október|november|december)"_s;
    static const QString shortMonth =
        u"(?:jan|febr|márc|ápr|máj|jún|júl|aug|szept|okt|nov|dec)\\."_s;
    static const QString day = u"\\d{1,2}"_s;
    static const QString qualifier =
        u"(?:előtt|után|között|elején|végén|körül|nyarán|őszén|tavaszán)"_s;
    static const QString season = u"(?:tavasz|nyár|ősz|tél)"_s;
    static const QList<std::pair<QString, QString>> forms = {
        {u"PLACE, YEAR. MONTH"_s, place + u" M"_s},
        {u"PLACE, YEAR. MONTH-MONTH"_s, place + u" M-M"_s},
        {u"PLACE, YEAR. MONTH DAY."_s, place + u" M D\\."_s},
        {u"PLACE, YEAR. MONTH DAY. QUALIFIER"_s, place + u" M D\\. Q"_s},
        {u"PLACE, YEAR. MONTH DAY-DAY."_s, place + u" M D-D\\."_s},
        {u"PLACE, YEAR. MONTH DAY. - MONTH DAY. QUALIFIER"_s, place + u" M D\\. - M D\\. Q"_s},
        {u"the same, months abbreviated"_s, place + u" A D\\. - A D\\. Q"_s},
        {u"PLACE, YEAR. MONTH DAY-DAY. QUALIFIER"_s, place + u" M D-D\\. Q"_s},
        {u"PLACE, YEAR. MONTH QUALIFIER"_s, place + u" M Q"_s},
        {u"PLACE, YEAR. MONTH DAY. - MONTH DAY."_s, place + u" M D\\. - M D\\."_s},
        {u"PLACE, YEAR."_s, place},
        {u"PLACE, YEAR. MONTH DAY-e QUALIFIER"_s, place + u" M D-e Q"_s},
        {u"PLACE, YEAR. SEASON"_s, place + u" S"_s},
        {u"PLACE, YEAR. QUALIFIER - MONTH DAY."_s, place + u" Q - M D\\."_s},
    };
    static QList<std::pair<QString, QRegularExpression>> patterns;
    if (patterns.isEmpty()) {
        for (auto [name, pattern] : forms) {
            pattern.replace(u'M', month).replace(u'A', shortMonth).replace(u'D', day);
            pattern.replace(u'Q', qualifier).replace(u'S', season);
            patterns.append({name, QRegularExpression(u'^' + pattern + u'$')});
        }
    }
    return patterns;
}

QString formOf(const QString &datum)
{
    for (const auto &[name, pattern] : dateForms()) {
        if (pattern.match(datum).hasMatch())
            return name;
    }
    return u"irregular"_s;
}

void measureDateTexts(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    QList<int> lengths;
    QHash<QString, int> rowsOfDate;
    QMap<QString, int> rowsOfForm;
    for (const StoredPoem &poem : poems) {
        lengths.append(static_cast<int>(poem.datum.size()));
        ++rowsOfDate[poem.datum];
        ++rowsOfForm[formOf(poem.datum)];
    }
    facts[u"date length min/median/max"_s] =
        number(*std::min_element(lengths.begin(), lengths.end())) + u'/' +
        number(medianOf(lengths)) + u'/' +
        number(*std::max_element(lengths.begin(), lengths.end()));
    facts[u"distinct dates"_s] = number(rowsOfDate.size());
    const QList<int> counts = rowsOfDate.values();
    facts[u"rows of the most frequent date"_s] =
        number(*std::max_element(counts.begin(), counts.end()));
    for (const auto &form : dateForms())
        facts[u"form "_s + form.first] = number(rowsOfForm.value(form.first));
    facts[u"form irregular"_s] = number(rowsOfForm.value(u"irregular"_s));
}

void measurePlaces(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    QHash<QString, int> rowsOfPlace;
    int unknownInYearForm = 0;
    for (const StoredPoem &poem : poems) {
        if (!poem.datum.contains(u','))
            continue;
        const QString place = poem.datum.section(u',', 0, 0).trimmed();
        ++rowsOfPlace[place];
        unknownInYearForm += place == u"?"_s && formOf(poem.datum) == u"PLACE, YEAR."_s;
    }
    const int unknown = rowsOfPlace.take(u"?"_s);
    facts[u"places besides ?"_s] = number(rowsOfPlace.size());
    facts[u"rows with place ?, in the PLACE, YEAR. form"_s] =
        number(unknown) + u", "_s + number(unknownInYearForm);
    const QStringList places = rowsOfPlace.keys();
    facts[u"multi-word/hyphenated places"_s] =
        number(std::count_if(places.begin(), places.end(),
                             [](const QString &p) { return p.contains(u' '); })) +
        u'/' + number(std::count_if(places.begin(), places.end(), [](const QString &p) {
            return p.contains(u'-');
        }));
    const QList<int> counts = rowsOfPlace.values();
    facts[u"rows at the most frequent place"_s] =
        number(*std::max_element(counts.begin(), counts.end()));
    const bool accented = std::any_of(places.begin(), places.end(), [](const QString &p) {
        return p.contains(u'ő') || p.contains(u'ű') || p.contains(u'Ő') || p.contains(u'Ű');
    });
    facts[u"places with ő or ű"_s] = accented ? u"yes"_s : u"no"_s;
}

void measureChronology(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    static const QRegularExpression year(u"\\d{4}"_s);
    static const QStringList qualifierWords = {u"előtt"_s,  u"után"_s,  u"között"_s,
                                               u"elején"_s, u"végén"_s, u"körül"_s,
                                               u"nyarán"_s, u"őszén"_s, u"tavaszán"_s};
    int decreases = 0;
    int previous = 0;
    QSet<QString> qualifiers;
    for (const StoredPoem &poem : poems) {
        const auto match = year.match(poem.datum);
        if (match.hasMatch()) {
            decreases += match.captured().toInt() < previous ? 1 : 0;
            previous = match.captured().toInt();
        }
        for (const QString &word : poem.datum.split(u' ')) {
            if (qualifierWords.contains(word))
                qualifiers.insert(word);
        }
    }
    facts[u"year decreases"_s] = number(decreases);
    facts[u"qualifying words in use"_s] = number(qualifiers.size());
}

} // namespace

void measureDates(const QList<StoredPoem> &poems, AnthologyFacts &facts)
{
    if (poems.isEmpty())
        return;
    measureDateTexts(poems, facts);
    measurePlaces(poems, facts);
    measureChronology(poems, facts);
}
