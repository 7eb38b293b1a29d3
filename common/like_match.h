// The LIKE comparison of an in-memory filter: '%' stands for any run of characters, '_' for
// any one character, and A-Z and a-z compare equal. The pattern is data, never an
// expression: a quote or any other character in it only stands for itself.
#pragma once

#include <string_view>

namespace tcerj {

bool likeMatches(std::string_view text, std::string_view pattern);

} // namespace tcerj
