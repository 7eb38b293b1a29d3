/*
 * Fixed-width field formatting. Each function turns the int width into a non-negative count and
 * cuts or fills the text by code points. When the text is all ASCII, bytes and characters
 * coincide, so a byte-level shortcut is taken. The zero-filling helpers first strip non-digits or
 * separators and then share one left-filling routine that keeps the right end, while the
 * space-padding ones keep the left end.
 */
#include "common/field_fill.h"

#include "common/text_filters.h"
#include "common/utf8.h"

#include <algorithm>

namespace tcerj {
namespace {

std::size_t width(int n) {
    // Negative widths become 0, so every function returns an empty field rather than failing.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::u32string leftmost(std::string_view text, std::size_t n) {
    std::u32string chars = utf8::decode(text);
    if (chars.size() > n)
        chars.resize(n);
    return chars;
}

std::u32string rightmost(std::u32string chars, std::size_t n) {
    if (chars.size() > n)
        chars.erase(0, chars.size() - n);
    return chars;
}

// Prepends the filler up to n characters, then keeps the rightmost n.
std::string fillLeftKeepRight(std::string_view text, int n, char32_t filler) {
    const std::size_t w = width(n);
    // The shortcut also needs an ASCII filler, because a wider filler would take several bytes per
    // character.
    if (filler < 0x80 && utf8::isAscii(text)) {
        if (text.size() >= w)
            return std::string(text.substr(text.size() - w));
        return std::string(w - text.size(), static_cast<char>(filler)) + std::string(text);
    }
    std::u32string chars = utf8::decode(text);
    if (chars.size() < w)
        chars.insert(0, w - chars.size(), filler);
    return utf8::encode(rightmost(std::move(chars), w));
}

} // namespace

std::string padRight(int n, std::string_view text) {
    const std::size_t w = width(n);
    if (utf8::isAscii(text)) {
        std::string out(text.substr(0, w));
        // out is never longer than w here, so the append count cannot wrap around.
        out.append(w - out.size(), ' ');
        return out;
    }
    std::u32string chars = leftmost(text, w);
    chars.append(w - chars.size(), U' ');
    return utf8::encode(chars);
}

std::string padLeft(int n, std::string_view text) {
    const std::size_t w = width(n);
    if (utf8::isAscii(text)) {
        const std::string_view kept = text.substr(0, w);
        return std::string(w - kept.size(), ' ') + std::string(kept);
    }
    std::u32string chars = leftmost(text, w);
    chars.insert(0, w - chars.size(), U' ');
    return utf8::encode(chars);
}

std::string digitsPadLeft(std::string_view text, int n) {
    return padLeft(n, digitsOnly(text));
}

std::string zeroFill(std::string_view text, int n) {
    return fillLeftKeepRight(digitsOnly(text), n, U'0');
}

std::string signedZeroFill(std::string_view text, int n) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        if (c != '.' && c != ',' && c != ' ')
            plain.push_back(c);
    }
    // The minus sign takes one of the n columns: "-1.234,5" at width 8 becomes "-" followed by
    // "12345" zero-filled to 7, giving "-0012345".
    if (!plain.empty() && plain.front() == '-')
        return "-" + zeroFill(std::string_view(plain).substr(1), n - 1);
    return zeroFill(plain, n);
}

std::string intToZeroStr(std::int64_t number, int n) {
    return fillLeftKeepRight(std::to_string(number), n, U'0');
}

std::string rightChars(std::string_view text, int n) {
    // The whole text is decoded even when it is short; no padding is added, so a shorter text
    // comes back unchanged.
    return utf8::encode(rightmost(utf8::decode(text), width(n)));
}

std::string spacePadLeft(std::string_view text, int n) {
    return fillLeftKeepRight(text, n, U' ');
}

std::string spaces(int n) {
    return std::string(width(n), ' ');
}

std::string repeatChar(int n, char32_t character) {
    return utf8::encode(std::u32string(width(n), character));
}

} // namespace tcerj
