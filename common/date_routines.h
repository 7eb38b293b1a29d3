// Dates as the court's fields and the search boxes want them. The zero date (30/12/1899)
// is what an empty date column becomes, so it counts as "no date".
#pragma once

#include "common/date.h"

#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

// "ddmmyyyy"; empty for the zero date.
std::string dateDigits(const Date& date);
// Any date other than the zero date.
bool isValidDate(const Date& date);
// Exactly 2 or 4 digits once the spaces are removed.
bool isValidYear(std::string_view text);
// Completes a partly typed date: 8 digits give dd/mm/yyyy, 6 digits dd/mm/ and a four-digit
// year (below 30 is 20xx, else 19xx), 4 digits mm/yyyy. Otherwise an empty date mask gives
// an empty text and anything else comes back unchanged.
std::string completeDate(std::string_view text);
// 28 to 31; 0 for a month outside 1..12.
int lastDayOfMonth(int month, int year);
// "Janeiro" .. "Dezembro" for the number held in the text ("3" or "03"); empty otherwise.
std::string monthName(std::string_view month);
std::string monthName(int month);

// A date field of the court's layouts: ddmmyyyy padded to the width; spaces when null or the
// zero date.
std::string dateField(const std::optional<Date>& date, int width);

} // namespace tcerj
