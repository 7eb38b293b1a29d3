// What the payment files share: the trailing constant of their records, the "yyyymm" month
// and the cut-down free texts.
#pragma once

#include "db/result_set.h"
#include "sigfis/writers/year_month.h"

#include <string>
#include <string_view>

namespace tcerj::sigfis::payment {

// Nine spaces and "0": the last field of every payment record.
inline constexpr const char* kTrailingZero = "         0";

// The first n characters (not bytes) of the text.
std::string firstChars(std::string_view text, std::size_t n);
// Characters `from` to `to` of the text, counted from 1 (fewer when it is shorter).
std::string charsBetween(std::string_view text, std::size_t from, std::size_t to);
// A free text made one line, cleaned and cut: RemoveLineBreaks, CleanText, first n.
std::string cleanedFirst(std::string_view text, std::size_t n);

} // namespace tcerj::sigfis::payment
