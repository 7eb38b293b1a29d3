/*
 * Byte-level filters for ASCII-only changes, plus accent removal and the court's text cleaning.
 * keepBytes does all the dropping byte by byte, which works on UTF-8 because it only tests ASCII
 * bytes. removeAccents decodes to code points and maps them through plainLetter. cleanText chains
 * these steps: drop characters, halve double spaces, remove accents, upper-case, trim.
 */
#include "common/text_filters.h"

#include "common/ascii.h"
#include "common/utf8.h"

#include <algorithm>

namespace tcerj {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isSpaceOrControl(char c) {
    // Covers space and every byte up to 0x20; bytes of multi-byte UTF-8 characters are 0x80 or
    // more, so trim never cuts into one.
    return static_cast<unsigned char>(c) <= 0x20;
}

// Bytes of ASCII characters never occur inside a multi-byte UTF-8 sequence, so filters
// that only look at ASCII characters can work on bytes.
template <typename Keep> std::string keepBytes(std::string_view text, Keep keep) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (keep(c))
            out.push_back(c);
    }
    return out;
}

char32_t plainLetter(char32_t c) {
    // Code points outside U+00C0..U+00FF skip the table lookup.
    if (c < 0xC0 || c > 0xFF) // every accented letter below is in Latin-1's upper half
        return c;
    struct Row {
        std::u32string_view from;
        char32_t to;
    };
    static constexpr Row kTable[] = {
        {U"áâãàäå", U'a'}, {U"ÁÂÃÀÄÅ", U'A'}, {U"éêèë", U'e'},  {U"ÉÊÈË", U'E'},
        {U"íîìï", U'i'},   {U"ÍÎÌÏ", U'I'},   {U"óôõòö", U'o'}, {U"ÓÔÕÒÖ", U'O'},
        {U"úûùü", U'u'},   {U"ÚÛÙÜ", U'U'},   {U"ç", U'c'},     {U"Ç", U'C'},
        {U"ñ", U'n'},      {U"Ñ", U'N'},      {U"ýÿ", U'y'},    {U"Ý", U'Y'},
    };
    for (const Row& row : kTable) {
        // Each row is searched linearly; for example 'õ' appears in the "óôõòö" row and becomes
        // 'o'.
        if (row.from.find(c) != std::u32string_view::npos)
            return row.to;
    }
    return c;
}

} // namespace

std::string digitsOnly(std::string_view text) {
    return keepBytes(text, isDigit);
}

std::string alnumOnly(std::string_view text) {
    return keepBytes(text, [](char c) { return isDigit(c) || isLetter(c); });
}

std::string removeSpaces(std::string_view text) {
    return keepBytes(text, [](char c) { return c != ' '; });
}

std::string removeLineBreaks(std::string_view text) {
    return keepBytes(text, [](char c) { return c != '\r' && c != '\n'; });
}

std::string controlCharsAsSpaces(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Only single bytes are tested, so UTF-8 continuation bytes, which are 0x80 or more, stay
        // as they are.
        if ((u < 0x20 && c != '\r' && c != '\n') || u == 0x7F)
            c = ' ';
    }
    return out;
}

std::string lineBreaksAsSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // For "a\r\nb" the CR absorbs the following LF, giving "a b" rather than "a  b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string removeAccents(std::string_view text) {
    // ASCII text has no accents, so it is copied without decoding.
    if (utf8::isAscii(text))
        return std::string(text);
    std::u32string chars = utf8::decode(text);
    std::transform(chars.begin(), chars.end(), chars.begin(), plainLetter);
    return utf8::encode(chars);
}

std::string trim(std::string_view text) {
    return std::string(trimmedIf(text, isSpaceOrControl));
}

std::string cleanText(std::string_view text) {
    const std::string kept = keepBytes(text, [](char c) {
        return c != '\'' && c != '"' && c != '\\' && c != '/' && c != '\r' && c != '-';
    });
    // One pass from the left: each pair becomes one space, so three spaces leave two.
    std::string singled;
    singled.reserve(kept.size());
    // Each space that is followed by another swallows it, so three spaces give two and four give
    // two.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        singled.push_back(kept[i]);
        if (kept[i] == ' ' && i + 1 < kept.size() && kept[i + 1] == ' ')
            ++i;
    }
    // Accents are removed before upper-casing, so "é" becomes "e" and then "E"; upperAscii alone
    // would leave "é" unchanged.
    return trim(upperAscii(removeAccents(singled)));
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), toUpperAscii);
    return out;
}

bool isBlank(std::string_view text) {
    // Empty text returns true, because all_of holds on an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string ifThenText(bool condition, std::string_view a, std::string_view b) {
    return std::string(condition ? a : b);
}

} // namespace tcerj
