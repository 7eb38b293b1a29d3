// Character filters and the cleaning applied to every free-text field of the court's files.
// "Digit" is 0-9 and "letter" is A-Z/a-z only; accented letters are neither.
#pragma once

#include <string>
#include <string_view>

namespace tcerj {

std::string digitsOnly(std::string_view text);
// ASCII letters and digits only: spaces, punctuation and accented letters are dropped.
std::string alnumOnly(std::string_view text);
std::string removeSpaces(std::string_view text);
// Deletes every CR and LF.
std::string removeLineBreaks(std::string_view text);
// Accented Latin letters become their plain letter; every other character stays.
std::string removeAccents(std::string_view text);
// Spaces and control characters (U+0000..U+0020) removed at both ends.
std::string trim(std::string_view text);
// The standard treatment of free text for the court: drops ' " \ / CR and '-', halves runs
// of two spaces in one pass, removes accents, upper-cases a-z and trims. LF is kept inside
// the text: writers that must not emit it replace it first.
std::string cleanText(std::string_view text);
// Every control character but CR and LF (U+0000..U+001F, DEL) becomes a space: a byte that a
// court file, a terminal or an XML file must not carry never leaves the program as it was
// stored.
std::string controlCharsAsSpaces(std::string_view text);
// A line break (CR LF, CR or LF) between words leaves one space.
std::string lineBreaksAsSpaces(std::string_view text);
// a-z become A-Z; accented letters stay as they are.
std::string upperAscii(std::string_view text);
// Empty or made only of spaces.
bool isBlank(std::string_view text);
std::string ifThenText(bool condition, std::string_view a, std::string_view b);

} // namespace tcerj
