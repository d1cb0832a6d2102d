#pragma once

#include <string>

// Texts are built as code points, so that a length is a count of characters as the
// database engine counts them.
using Text = std::u32string;

char32_t toUpper(char32_t c);
char32_t toLower(char32_t c);
bool isLetter(char32_t c);

Text upper(Text text);
// The first letter in capitals; leading quotation marks and the like are skipped.
Text capitalised(Text text);
bool isCapitals(const Text &text);

// Non-overlapping occurrences of needle.
int countOf(const Text &haystack, const Text &needle);
int length(const Text &text);

std::string toUtf8(const Text &text);
