// Windows-1252, the code page of the accounting suite's database, of its INI files and
// of the court's text files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tcerj::cp1252 {

// Every byte decodes; the five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D)
// decode to the C1 control of the same number, as Windows does, so they round-trip.
std::string toUtf8(std::string_view bytes);

// One '?' for each character the code page lacks.
std::string fromUtf8(std::string_view utf8);

std::optional<unsigned char> encodeChar(char32_t cp);
char32_t decodeByte(unsigned char b);

} // namespace tcerj::cp1252
