/*
 * Draws the parts of a date and writes them out in one of the Hungarian patterns. rollDate picks
 * numbers that make sense for the form, and renderDate turns them into text without any
 * randomness, so a value can be rolled and rendered again until its text suits. Form, variant,
 * place and row count must be set beforehand and are left alone. Some parts never show in the text
 * and serve only the sort key, such as the month of a season.
 */
#include "datevalue.h"

#include "vocabulary.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::vector<Text> kDayQualifiers = {U"előtt", U"után", U"körül"};
const std::vector<Text> kRangeQualifiers = {U"között", U"körül"};
// The variant wraps around these lists, so adding a word changes which qualifier the existing
// variants get.
const std::vector<Text> kMonthQualifiers = {U"elején", U"végén", U"körül", U"előtt", U"után"};
const std::vector<Text> kSeasonQualifiers = {U"nyarán", U"őszén", U"tavaszán"};
// the first month a date after "nyarán", "őszén" or "tavaszán" may fall in
const std::vector<int> kSeasonQualifierMonths = {8, 10, 5};
const std::vector<Text> kSeasons = {U"tavasz", U"nyár", U"ősz", U"tél"};
// Runs parallel to kSeasons and is indexed modulo a literal 4. It only places the poem within its
// year.
const std::vector<int> kSeasonMonths = {4, 7, 10, 12};
// Days whose possessive form takes -e (5-e, 10-e ...).
const std::vector<int> kPossessiveEDays = {4, 5, 7, 9, 10, 11, 12, 14, 15, 17, 19, 24, 25, 27, 29};

Text number(int n)
{
    Text out;
    for (char c : std::to_string(n))
        out += static_cast<char32_t>(c);
    return out;
}

Text of(const std::vector<Text> &words, int variant)
{
    // Variant 4 with three words gives index 1, the second word.
    return words[static_cast<std::size_t>(variant) % words.size()];
}

int drawYear(Rng &rng)
{
    // most poems from the middle of a career of 1896-1921
    std::vector<int> weights;
    // The weight rises from 2 in 1896 to 14 in 1908 and 1909 and falls back to 2 in 1921.
    for (int year = 1896; year <= 1921; ++year)
        weights.push_back(2 + std::min(year - 1896, 1921 - year));
    return 1896 + rng.weighted(weights);
}

Text day(int d)
{
    return number(d) + U".";
}

Text irregular(const DateValue &v, const Text &place)
{
    const Text m = monthName(v.month);
    const Text y = number(v.year);
    // Variants 0 to 2 drop the full stop after the year, 3 and 4 put a comma there, 5 and 6 lose
    // the space after the place, and 7 lacks the stop after the last day.
    switch (v.variant) {
    case 0:
        return place + U", " + y + U" " + m;
    case 1:
        return place + U", " + y + U" " + m + U" " + day(v.day);
    case 2:
        return place + U", " + y + U" " + m + U"-" + monthName(v.month2);
    case 3:
        return place + U", " + y + U", " + m;
    case 4:
        return place + U", " + y + U", " + m + U" " + day(v.day);
    case 5:
        return place + U"," + y + U". " + m;
    case 6:
        return place + U"," + y + U". " + m + U" " + day(v.day);
    case 7:
        return place + U", " + y + U". " + m + U" " + number(v.day) + U"-" + number(v.day2);
    default:
        return U"Keltezés nélküli kézirat";
    }
}

} // namespace

void rollDate(DateValue &v, Rng &rng)
{
    v.year = drawYear(rng);
    v.month = rng.between(1, 12);
    // Stopping at 28 keeps the day valid in every month, February included.
    v.day = rng.between(1, 28);
    v.month2 = std::min(12, v.month + rng.between(1, 2));
    v.day2 = std::min(28, v.day + rng.between(1, 5));
    // Only day 28 gets here, because its day2 is capped to 28 as well; stepping back gives 27-28
    // and keeps the range ascending.
    if (v.day2 == v.day)
        --v.day;
    switch (v.form) {
    case DateForm::SpanQualified:
    case DateForm::AbbreviatedSpanQualified:
    case DateForm::Span:
        // Stopping at November leaves room for a later month2. The days then fall in different
        // months, so day2 may be smaller than day.
        v.month = rng.between(1, 11);
        v.month2 = std::min(12, v.month + rng.between(1, 2));
        v.day2 = rng.between(1, 28);
        break;
    case DateForm::MonthRange:
        v.month = rng.between(1, 11);
        v.month2 = std::min(12, v.month + rng.between(1, 2));
        break;
    case DateForm::PossessiveQualified:
        v.day = rng.pick(kPossessiveEDays);
        break;
    case DateForm::Season:
        v.month = kSeasonMonths[static_cast<std::size_t>(v.variant) % 4];
        break;
    case DateForm::QualifiedToDay:
        // The highest base is 10 and at most 2 is added, so the month never passes 12.
        v.month = kSeasonQualifierMonths[static_cast<std::size_t>(v.variant) % 3] + rng.below(3);
        break;
    case DateForm::YearOnly:
        // Zeros put a bare year ahead of the dated poems of that year in the sort key.
        v.month = 0;
        v.day = 0;
        break;
    default:
        break;
    }
    // This variant writes a month range, so December, whose month2 is capped to 12 too, becomes
    // November to December.
    if (v.form == DateForm::Irregular && v.variant == 2)
        v.month = std::min(v.month, 11);
}

Text renderDate(const DateValue &v)
{
    const Text place = v.place == kUnknownPlace ? Text(U"?")
                       : v.place == kNoPlace    ? Text()
                                                : placeNames()[static_cast<std::size_t>(v.place)];
    if (v.form == DateForm::Irregular)
        return irregular(v, place);
    const Text head = place + U", " + number(v.year) + U".";
    // Must return before the month name is looked up, since the month is 0 here.
    if (v.form == DateForm::YearOnly)
        return head;
    // Built by appending: GCC 12 at -O2 misreads "literal + string" as an overlapping copy.
    Text m = U" ";
    // m carries its own leading space; the forms below that don't begin with it add one after
    // head.
    m += monthName(v.month);
    const Text span =
        m + U" " + day(v.day) + U" -" + U" " + monthName(v.month2) + U" " + day(v.day2);
    const Text range = m + U" " + number(v.day) + U"-" + day(v.day2);
    switch (v.form) {
    case DateForm::Month:
        return head + m;
    case DateForm::MonthRange:
        return head + m + U"-" + monthName(v.month2);
    case DateForm::Day:
        return head + m + U" " + day(v.day);
    case DateForm::DayQualified:
        return head + m + U" " + day(v.day) + U" " + of(kDayQualifiers, v.variant);
    case DateForm::DayRange:
        return head + range;
    case DateForm::SpanQualified:
        return head + span + U" között";
    case DateForm::AbbreviatedSpanQualified:
        return head + U" " + monthAbbreviation(v.month) + U" " + day(v.day) + U" - " +
               monthAbbreviation(v.month2) + U" " + day(v.day2) + U" között";
    case DateForm::DayRangeQualified:
        return head + range + U" " + of(kRangeQualifiers, v.variant);
    case DateForm::MonthQualified:
        return head + m + U" " + of(kMonthQualifiers, v.variant);
    case DateForm::Span:
        return head + span;
    case DateForm::PossessiveQualified:
        return head + m + U" " + number(v.day) + U"-e " + of(kDayQualifiers, v.variant);
    case DateForm::Season:
        return head + U" " + of(kSeasons, v.variant);
    case DateForm::QualifiedToDay:
        return head + U" " + of(kSeasonQualifiers, v.variant) + U" -" + m + U" " + day(v.day);
    default:
        return head;
    }
}
