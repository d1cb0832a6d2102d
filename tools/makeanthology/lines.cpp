/*
 * Writes lines and titles of an exact number of characters. renderLine sets aside room for
 * punctuation and extras, has fillWords fill the remainder to the character, then lets arrangeLine
 * attach the extras and joins the items. If the extras don't fit on the drawn words, it starts
 * again with new ones. Titles use fillWords directly, without commas and with a limit on words.
 */
#include "lines.h"

#include "vocabulary.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

constexpr int kMaxTitleWords = 7;

struct Item
{
    Text word;
    bool comma = false;
    bool ellipsis = false;
    bool opensQuote = false;
    bool closesQuote = false;
    bool fixed = false;

    // The order of the marks gives „szó...”, with the comma outside the quotation.
    void appendTo(Text &out) const
    {
        if (opensQuote)
            out += U'„';
        out += word;
        if (ellipsis)
            out += U"...";
        if (closesQuote)
            out += U'”';
        if (comma)
            out += U',';
    }
};

std::vector<Item> itemsOf(const std::vector<Text> &words)
{
    std::vector<Item> items;
    for (Text word : words) {
        Item item;
        // The comma is split off the word so that an ellipsis or closing quote can go in front of
        // it.
        if (!word.empty() && word.back() == U',') {
            item.comma = true;
            word.pop_back();
        }
        item.word = word;
        items.push_back(item);
    }
    return items;
}

bool placeQuote(std::vector<Item> &items, Rng &rng)
{
    const int count = static_cast<int>(items.size());
    for (int attempt = 0; attempt < 30; ++attempt) {
        const int first = rng.below(count);
        // A quotation covers one to three items, cut short at the end of the line; a single item
        // can both open and close it.
        const int last = std::min(count - 1, first + rng.below(3));
        bool free = true;
        // Each item has just one flag per mark, so marking it twice would lose a character that
        // cost() has counted.
        for (int i = first; i <= last; ++i)
            free = free && !items[i].opensQuote && !items[i].closesQuote;
        if (free && (first == 0 || !items[first - 1].closesQuote)) {
            items[first].opensQuote = true;
            items[last].closesQuote = true;
            return true;
        }
    }
    return false;
}

bool placeMidEllipsis(std::vector<Item> &items, Rng &rng)
{
    std::vector<int> candidates;
    // The last item is left out because the line's end punctuation follows it. Tokens and words
    // with a comma are passed over too.
    for (int i = 0; i + 1 < static_cast<int>(items.size()); ++i) {
        if (!items[i].comma && !items[i].fixed)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return false;
    items[rng.pick(candidates)].ellipsis = true;
    return true;
}

Text endPunctuation(const LineExtras &extras, int room, Rng &rng)
{
    if (extras.unicodeEllipsis)
        return U"…";
    if (extras.endEllipsis)
        return U"...";
    static const std::vector<Text> marks = {U"",  U"",  U"",  U".", U".", U",",
                                            U",", U"!", U"?", U";", U":"};
    // Marks are at most one character, so with room above 6 at least 6 remain for words.
    return room > 6 ? rng.pick(marks) : Text();
}

// One attempt at arranging the words; fails when the filler came out too short.
bool arrangeLine(std::vector<Item> &items, const LineExtras &extras, Rng &rng)
{
    // Tokens go in first so that a quotation can enclose them; they may land anywhere, before the
    // first word and after the last included.
    for (const Text &token : extras.tokens) {
        Item item;
        item.word = token;
        item.fixed = true;
        const auto at = static_cast<std::ptrdiff_t>(rng.below(static_cast<int>(items.size()) + 1));
        items.insert(items.begin() + at, item);
    }
    if (extras.midEllipsis && !placeMidEllipsis(items, rng))
        return false;
    for (int q = 0; q < extras.quotes; ++q) {
        if (!placeQuote(items, rng))
            return false;
    }
    return true;
}

} // namespace

std::vector<Text> fillWords(int budget, int maxWords, int commaPercent, Rng &rng)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        std::vector<Text> words;
        int rest = budget;
        while (rest > 0) {
            // Every word but the first costs a space as well. With budget 12, a first word of 5
            // leaves 7, so a closing word of 6 ends the line exactly.
            const int closing = rest - (words.empty() ? 0 : 1);
            if (closing >= 1 && closing <= kLongestClosingWord &&
                (closing <= 6 || rng.percent(40))) {
                words.push_back(rng.pick(wordsOfLength(closing)));
                break;
            }
            const Text &word = rng.pick(vocabulary());
            const bool comma = rng.percent(commaPercent);
            const int after = closing - length(word) - (comma ? 1 : 0);
            // A remainder of 1 would pay for a space with no word after it, so at least 2 must be
            // left. A remainder of 0 ends the line, but not on a comma.
            if (after >= 2 || (after == 0 && !comma)) {
                words.push_back(word);
                if (comma)
                    words.back() += U',';
                rest = after;
            }
        }
        // Too many words means starting over, since the lengths already add up to the budget.
        if (static_cast<int>(words.size()) <= maxWords)
            return words;
    }
    throw std::runtime_error("cannot fill a line of the requested length");
}

Text joinWords(const std::vector<Text> &words)
{
    Text out;
    for (const Text &word : words) {
        if (!out.empty())
            out += U' ';
        out += word;
    }
    return out;
}

int LineExtras::cost() const
{
    // A pair of quotes costs 2. With a middle ellipsis and a token of 4 letters and its space the
    // total is 2 + 3 + 5 = 10, which leaves 20 of a 30-character line.
    int n = 2 * quotes + (midEllipsis ? 3 : 0) + (endEllipsis ? 3 : 0) + (unicodeEllipsis ? 1 : 0);
    for (const Text &token : tokens)
        n += length(token) + 1;
    return n;
}

Text renderLine(int lineLength, const LineExtras &extras, Rng &rng)
{
    const Text end = endPunctuation(extras, lineLength - extras.cost(), rng);
    // cost() already counts an ellipsis at the end
    const int budget = lineLength - extras.cost() - (extras.endTaken() ? 0 : length(end));
    // At least one filler word is needed: cost() charges each token one space, which is right only
    // when another item stands beside it.
    if (budget < 1)
        throw std::runtime_error("line too short for its extras");
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::vector<Item> items = itemsOf(fillWords(budget, 1000, 10, rng));
        if (!arrangeLine(items, extras, rng))
            continue;
        Text line;
        line.reserve(static_cast<std::size_t>(lineLength));
        for (const Item &item : items) {
            if (!line.empty())
                line += U' ';
            item.appendTo(line);
        }
        line = capitalised(line + end);
        // Checks the bookkeeping of cost() and fillWords against the real text; a new extra has to
        // be added to both cost() and the output.
        if (length(line) != lineLength)
            throw std::logic_error("line length miscounted");
        return line;
    }
    throw std::runtime_error("cannot place the extras of a line");
}

Text renderCapitals(int textLength, bool ellipsis, Rng &rng)
{
    Text end = ellipsis ? Text(U"...") : Text();
    if (!ellipsis && textLength > 6 && rng.percent(8))
        end = rng.percent(50) ? U"!" : U"?";
    // The end mark is chosen first and its length subtracted, so text and mark together fill
    // textLength. A length that seven words can't reach makes fillWords throw.
    const Text text = joinWords(fillWords(textLength - length(end), kMaxTitleWords, 0, rng));
    return upper(text) + end;
}
