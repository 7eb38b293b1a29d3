// Case and blanks of names, keys and messages, by bytes: only a-z and A-Z change case, so
// UTF-8 sequences and accented letters pass through as they are.
#pragma once

#include <string>
#include <string_view>

namespace tcerj {

constexpr char toUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char toLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A-Z become a-z; accented letters stay as they are. (upperAscii, the other way, is in
// common/text_filters.h with the cleaning of court fields that uses it.)
std::string lowerAscii(std::string_view text);

// Same length and the same bytes once A-Z and a-z are folded together.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The text without the characters of `blanks` at either end. Each caller names its blanks:
// a configuration line keeps a line feed a message drops, for example.
std::string_view trimmed(std::string_view text, std::string_view blanks);

// The text without the characters of `blanks` at its end.
std::string_view trimmedRight(std::string_view text, std::string_view blanks);

// trimmed(), for blanks given as a test on each byte.
template <typename IsBlank> std::string_view trimmedIf(std::string_view text, IsBlank isBlank) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tcerj
