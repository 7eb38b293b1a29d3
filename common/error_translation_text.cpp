/*
 * Implements the byte-level helpers declared in the header. A UTF-8 character is found by treating
 * every byte of the form 10xxxxxx as part of the character before it, and each lookup reports a
 * missing piece through std::nullopt or an empty view instead of throwing.
 */
#include "common/error_translation_text.h"

#include "common/ascii.h"

namespace tcerj::errtext {
namespace {

bool isContinuationByte(char c) {
    // The top two bits are masked; a result of 0x80 marks a UTF-8 continuation byte, so a
    // multi-byte character is stepped over as one.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

} // namespace

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::optional<std::size_t> skipChars(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t pos = from;
    for (std::size_t i = 0; i < count; ++i) {
        if (pos >= text.size())
            return std::nullopt;
        // Steps over the lead byte and then over its continuation bytes: from 0 in "ção", one step
        // lands on byte 2, past both bytes of 'ç'.
        ++pos;
        while (pos < text.size() && isContinuationByte(text[pos]))
            ++pos;
    }
    if (pos > text.size())
        return std::nullopt;
    return pos;
}

std::optional<std::string_view> dropLastChars(std::string_view text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (text.empty())
            return std::nullopt;
        text.remove_suffix(1);
        while (!text.empty() && isContinuationByte(text.back()))
            text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string_view> quotedAfter(std::string_view text, std::size_t from) {
    if (from > text.size())
        return std::nullopt;
    const auto open = text.find_first_of("'\"", from);
    if (open == std::string_view::npos)
        return std::nullopt;
    // The closing quote must be the same character as the opening one, so an apostrophe inside a
    // double-quoted name stays in the result.
    const auto close = text.find(text[open], open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

std::optional<std::string_view> throughNextDoubleQuote(std::string_view text, std::size_t from) {
    if (from > text.size())
        return std::nullopt;
    const auto quote = text.find('"', from);
    if (quote == std::string_view::npos)
        return std::nullopt;
    // The length includes the quote itself, so the result always ends with '"'.
    return text.substr(from, quote - from + 1);
}

std::string_view nameAfterKeyword(std::string_view text, std::size_t keywordEnd) {
    // Exactly one character after the keyword is skipped, whatever it is; a keyword at the very
    // end of the text gives an empty name.
    auto pos = skipChars(text, keywordEnd, 1);
    if (!pos)
        return {};
    std::size_t start = *pos;
    while (start < text.size() && (isBlank(text[start]) || isLineBreak(text[start])))
        ++start;
    // Only one dash is removed, the continuation marker; any text after it belongs to the name.
    if (start < text.size() && text[start] == '-')
        ++start;
    std::size_t end = start;
    while (end < text.size() && !isLineBreak(text[end]))
        ++end;
    return trimmed(text.substr(start, end - start), kMessageBlanks);
}

} // namespace tcerj::errtext
