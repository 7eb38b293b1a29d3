/*
 * Adapts Date values and typed text to the court's field layouts and the search boxes. Dates
 * become plain digits, with the zero date written as empty. Partly typed dates are completed,
 * month numbers become Portuguese names, and date fields are padded to width. The text helpers
 * digitsOnly, removeSpaces, trim and padRight do the character work.
 */
#include "common/date_routines.h"

#include "common/field_fill.h"
#include "common/text_filters.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tcerj {
namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two-digit years below 30 are this century, the rest the last one.
std::string fourDigitYear(std::string_view twoDigits) {
    // Compares the two digits as text: "29" gives "2029" and "30" gives "1930".
    return (twoDigits < "30" ? "20" : "19") + std::string(twoDigits);
}

} // namespace

std::string dateDigits(const Date& date) {
    // The zero date gives an empty text, so dateField writes only spaces for it.
    if (date.isZero())
        return {};
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%02d%02d%04d", date.day, date.month, date.year);
    return buf.data();
}

bool isValidDate(const Date& date) {
    return !date.isZero();
}

bool isValidYear(std::string_view text) {
    // Spaces are removed before counting, so "2 4" counts as the two-digit year "24".
    const std::string year = removeSpaces(text);
    return (year.size() == 2 || year.size() == 4) && allDigits(year);
}

std::string completeDate(std::string_view text) {
    // Every non-digit is dropped before the digit count is taken, so "01/02/2024" becomes
    // "01022024" and is rebuilt in the 8-digit case.
    const std::string d = digitsOnly(text);
    const std::string_view v = d;
    switch (d.size()) {
    case 8:
        return std::string(v.substr(0, 2)) + "/" + std::string(v.substr(2, 2)) + "/" +
               std::string(v.substr(4, 4));
    case 6:
        return std::string(v.substr(0, 2)) + "/" + std::string(v.substr(2, 2)) + "/" +
               fourDigitYear(v.substr(4, 2));
    case 4:
        // Four digits are read as month and year: "0324" gives "03/2024".
        return std::string(v.substr(0, 2)) + "/" + fourDigitYear(v.substr(2, 2));
    default:
        // The mask test looks at the original text, not the digits. Any other text, including a
        // partly filled mask such as "1_/__/____", comes back unchanged.
        if (text.starts_with("__/__") || text.starts_with("  /  "))
            return {};
        return std::string(text);
    }
}

int lastDayOfMonth(int month, int year) {
    return daysInMonth(year, month);
}

std::string monthName(int month) {
    static constexpr const char* kNames[] = {
        "Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro",
    };
    if (month < 1 || month > 12)
        return {};
    return kNames[month - 1];
}

std::string monthName(std::string_view month) {
    const std::string digits = trim(month);
    if (digits.empty() || !allDigits(digits))
        return {};
    int number = 0;
    for (char c : digits) {
        number = number * 10 + (c - '0');
        // Stops as soon as the number passes 12, so a long run of digits can never overflow. "0"
        // reaches monthName(0) and gives an empty text.
        if (number > 12)
            return {};
    }
    return monthName(number);
}

std::string dateField(const std::optional<Date>& date, int width) {
    // A null date becomes an empty text first, so both null and the zero date pad to spaces only.
    return padRight(width, date ? dateDigits(*date) : std::string());
}

} // namespace tcerj
