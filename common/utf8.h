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

// Number of code points (malformed bytes count one each).
std::size_t length(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool isValid(std::string_view text);

} // namespace tcerj::utf8
