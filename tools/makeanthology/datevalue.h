#pragma once

#include "rng.h"
#include "unicode.h"

// The shapes a place-and-date text takes.
enum class DateForm {
    Month,                    // Hely, 1905. május
    MonthRange,               // Hely, 1905. május-június
    Day,                      // Hely, 1905. május 3.
    DayQualified,             // Hely, 1905. május 3. előtt
    DayRange,                 // Hely, 1905. május 3-5.
    SpanQualified,            // Hely, 1905. május 3. - június 5. között
    AbbreviatedSpanQualified, // Hely, 1905. máj. 3. - jún. 5. között
    DayRangeQualified,        // Hely, 1905. május 3-5. körül
    MonthQualified,           // Hely, 1905. május elején
    Span,                     // Hely, 1905. május 3. - június 5.
    YearOnly,                 // Hely, 1905.
    PossessiveQualified,      // Hely, 1905. május 5-e után
    Season,                   // Hely, 1905. ősz
    QualifiedToDay,           // Hely, 1905. nyarán - szeptember 3.
    Irregular,                // slips of the pen, and one phrase without a date
};

constexpr int kNoPlace = -1;
constexpr int kUnknownPlace = -2; // written as a question mark
constexpr int kFreePhraseVariant = 8;
constexpr int kIrregularVariants = 9;

// One distinct place-and-date text and the number of poems that carry it.
struct DateValue
{
    DateForm form = DateForm::Month;
    int variant = 0; // qualifier, season or kind of irregularity
    int place = kNoPlace;
    int year = 1900;
    int month = 1;
    int day = 1;
    int month2 = 1;
    int day2 = 1;
    int rows = 1;
    bool fixedRows = false;
    bool fixedPlace = false;
    Text text;

    // Orders the values by the time of writing.
    long long key() const { return year * 10000LL + month * 100LL + day; }
    bool hasYear() const { return !(form == DateForm::Irregular && variant == kFreePhraseVariant); }
};

// Draws the date parts that suit the value's form and variant.
void rollDate(DateValue &value, Rng &rng);
Text renderDate(const DateValue &value);
