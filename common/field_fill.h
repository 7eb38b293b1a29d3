// Filling and cutting of fixed-width fields. Widths count characters (code points), since
// the court's files are judged column by column after conversion to Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tcerj {

// The first n characters, followed by spaces up to n (left-justified field).
std::string padRight(int n, std::string_view text);
// The first n characters, preceded by spaces up to n: a longer text loses its right end.
std::string padLeft(int n, std::string_view text);
// The digits of the text right-justified with spaces; more than n digits keep the first n.
std::string digitsPadLeft(std::string_view text, int n);
// The digits of the text zero-filled on the left; more than n digits keep the last n.
std::string zeroFill(std::string_view text, int n);
// For amounts in cents: drops '.', ',' and ' ', keeps a leading '-' in front of the zeros.
std::string signedZeroFill(std::string_view text, int n);
// The integer zero-filled to n, rightmost n characters (a minus sign counts: -5 to 4 is 00-5).
std::string intToZeroStr(std::int64_t number, int n);
// The rightmost n characters.
std::string rightChars(std::string_view text, int n);
// Spaces prepended up to n, then the rightmost n characters.
std::string spacePadLeft(std::string_view text, int n);
std::string spaces(int n);
std::string repeatChar(int n, char32_t character);

} // namespace tcerj
