/*
 * Letter case, counting and UTF-8 output for texts held as one char32_t per character. Case
 * changes cover ASCII and the accented table, and the letter tests build on them.
 */
#include "unicode.h"

#include <utility>

namespace {

// The accented letters of the texts, small and capital; ë is the one foreign letter.
constexpr std::pair<char32_t, char32_t> kAccented[] = {
    {U'á', U'Á'}, {U'é', U'É'}, {U'í', U'Í'}, {U'ó', U'Ó'}, {U'ö', U'Ö'},
    {U'ő', U'Ő'}, {U'ú', U'Ú'}, {U'ü', U'Ü'}, {U'ű', U'Ű'}, {U'ë', U'Ë'},
};

} // namespace

char32_t toUpper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - (U'a' - U'A');
    for (const auto &[small, capital] : kAccented) {
        if (c == small)
            return capital;
    }
    return c;
}

char32_t toLower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + (U'a' - U'A');
    for (const auto &[small, capital] : kAccented) {
        if (c == capital)
            return small;
    }
    return c;
}

// A letter is a character whose two cases differ, so digits, marks and accented letters outside
// the table do not count.
bool isLetter(char32_t c)
{
    return toUpper(c) != toLower(c);
}

Text upper(Text text)
{
    for (char32_t &c : text)
        c = toUpper(c);
    return text;
}

// Skips leading marks: „alma becomes „Alma.
Text capitalised(Text text)
{
    for (char32_t &c : text) {
        if (isLetter(c)) {
            c = toUpper(c);
            break;
        }
    }
    return text;
}

// Marks and spaces are ignored, but a text without letters gives false.
bool isCapitals(const Text &text)
{
    bool anyLetter = false;
    for (char32_t c : text) {
        if (isLetter(c) && toUpper(c) != c)
            return false;
        anyLetter = anyLetter || isLetter(c);
    }
    return anyLetter;
}

// Matches do not overlap: "...." holds "..." once. The needle must not be empty, since the search
// advances by its length.
int countOf(const Text &haystack, const Text &needle)
{
    int count = 0;
    for (auto at = haystack.find(needle); at != Text::npos;
         at = haystack.find(needle, at + needle.size()))
        ++count;
    return count;
}

int length(const Text &text)
{
    return static_cast<int>(text.size());
}

// Covers code points up to U+FFFF. For example, ő (U+0151) becomes C5 91 and … (U+2026) becomes E2
// 80 A6.
std::string toUtf8(const Text &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
