/*
 * Cuts text by code points, not bytes: it decodes UTF-8, slices and re-encodes, so no multi-byte
 * character is split.
 */
#include "sigfis/writers/payment_common.h"

#include "common/text_filters.h"
#include "common/utf8.h"

namespace tcerj::sigfis::payment {

std::string charsBetween(std::string_view text, std::size_t from, std::size_t to) {
    const std::u32string chars = utf8::decode(text);
    // A start of 0 or past the end, or to < from, gives an empty string; substr clamps the end, so
    // "abc" from 2 to 9 gives "bc".
    if (from < 1 || from > chars.size() || to < from)
        return {};
    return utf8::encode(std::u32string_view(chars).substr(from - 1, to - from + 1));
}

std::string firstChars(std::string_view text, std::size_t n) {
    return n == 0 ? std::string() : charsBetween(text, 1, n);
}

std::string cleanedFirst(std::string_view text, std::size_t n) {
    return firstChars(cleanText(lineBreaksAsSpaces(text)), n);
}

} // namespace tcerj::sigfis::payment
