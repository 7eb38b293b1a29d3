// Upper case as the Portuguese user types and reads it: a-z and the accented small letters
// of Latin-1 (à..þ, not ÷) become their capitals, so "deduções" compares with "DEDUÇÕES".
// Accents stay; every other character is kept as it was.
#pragma once

#include <string>
#include <string_view>

namespace tcerj {

std::string upperCase(std::string_view text);

} // namespace tcerj
