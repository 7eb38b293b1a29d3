/*
 * A UTF-8 decoder and encoder. Bytes that are malformed, overlong, surrogate-valued or out of
 * range become U+FFFD instead of an error. next reads one code point at a time and is shared by
 * decode, length and isValid. append writes one code point in one to four bytes and is used by
 * encode.
 */
#include "common/utf8.h"

namespace tcerj::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at pos; returns the number of bytes consumed (at least 1).
std::size_t next(std::string_view s, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A stray continuation byte (10xxxxxx) or a lead byte of 0xF8 or above lands here.
        cp = kReplacement;
        return 1;
    }
    // A sequence cut off by the end of the text is replaced and consumed one byte at a time.
    if (pos + len > s.size()) {
        cp = kReplacement;
        return 1;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            cp = kReplacement;
            return 1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimums reject overlong forms: C0 80 decodes to 0, which is below 0x80, so it yields
    // U+FFFD and the 80 byte then yields another.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
        return 1;
    }
    return len;
}

} // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        pos += next(text, pos, cp);
        out.push_back(cp);
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    // Surrogates and values above U+10FFFF are never written; they become U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For example U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode(std::u32string_view text) {
    std::string out;
    // Reserves one byte per code point, which is exact for ASCII.
    out.reserve(text.size());
    for (char32_t cp : text)
        append(out, cp);
    return out;
}

std::size_t length(std::string_view text) {
    if (isAscii(text))
        return text.size();
    std::size_t n = 0;
    // Counts code points; each invalid byte counts as one character, because next consumes it
    // alone.
    for (std::size_t pos = 0; pos < text.size(); ++n) {
        char32_t cp = 0;
        pos += next(text, pos, cp);
    }
    return n;
}

bool isValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t len = next(text, pos, cp);
        // A replacement character actually present in the text, three bytes long, is accepted; any
        // replacement produced by an error makes the text invalid.
        if (cp == kReplacement && !(len == 3 && text.substr(pos, 3) == "\xEF\xBF\xBD"))
            return false;
        pos += len;
    }
    return true;
}

} // namespace tcerj::utf8
