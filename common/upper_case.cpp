/*
 * Maps a-z and the Latin-1 small letters U+00E0..U+00FE, except U+00F7, down by 0x20; ASCII-only
 * text uses upperAscii directly.
 */
#include "common/upper_case.h"

#include "common/text_filters.h"
#include "common/utf8.h"

namespace tcerj {

std::string upperCase(std::string_view text) {
    if (utf8::isAscii(text))
        return upperAscii(text);
    std::u32string code = utf8::decode(text);
    for (char32_t& c : code) {
        if (c >= U'a' && c <= U'z')
            c -= 0x20;
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            c -= 0x20;
    }
    return utf8::encode(code);
}

} // namespace tcerj
