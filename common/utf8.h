// UTF-8 is the program's internal text form. Widths of court fields count characters
// (code points), so routines that cut or pad go through these helpers.
#pragma once

#include <string>
#include <string_view>

namespace tcerj::utf8 {

// Decodes UTF-8; each malformed byte becomes U+FFFD so no input is ever rejected.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
void append(std::string& out, char32_t cp);

// True when every byte is below 0x80: such text is one character per byte, which lets the
// routines that cut, pad and fold work on the bytes (most of a court file's text).
inline bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Number of code points (malformed bytes count one each).
std::size_t length(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool isValid(std::string_view text);

} // namespace tcerj::utf8
