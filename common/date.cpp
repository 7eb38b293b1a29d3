/*
 * Converts calendar dates to and from the suite's day serial, which counts days from 30/12/1899.
 * It does this through a proleptic Gregorian day count from 1970-01-01, worked out with 400-year
 * era arithmetic. serial subtracts the precomputed offset kZeroDays and fromSerial adds it back.
 * Validation, parsing and formatting rest on daysInMonth, and make and parseBrazilian only ever
 * return dates in years 1..9999.
 */
#include "common/date.h"

#include <cstdio>

namespace tcerj {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts January and February as months of the previous year, so each year starts in March and
    // the leap day falls at its end.
    y -= m <= 2;
    // Floors the division for negative years, so each era always spans whole 400-year blocks.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year. For 1 March, m = 3 gives (153*0+2)/5 + 0 = 0; for 1 January, m
    // = 1 gives (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years. Subtracting 719468 moves the origin
    // from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

Date civilFromDays(std::int64_t z) {
    z += 719468;
    // The same floor-division trick as above, here for day counts before the era origin.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp 0..9 are March to December and 10..11 are January and February; the next line adds back
    // the year taken off for those two.
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The 1970-based count of 30/12/1899, which is -25569. For example, 01/01/1970 has serial 25569
// and 01/01/1900 has serial 2.
const std::int64_t kZeroDays = daysFromCivil(1899, 12, 30);

} // namespace

bool isLeapYear(int year) {
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returns 0 for an impossible month, so isValid rejects any day for it.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool Date::isValid(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

std::optional<Date> Date::make(int year, int month, int day) {
    if (!isValid(year, month, day))
        return std::nullopt;
    return Date{year, month, day};
}

std::int64_t Date::serial() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           kZeroDays;
}

// No validation is done: any serial gives a date, even one outside years 1..9999.
Date Date::fromSerial(std::int64_t serial) {
    return civilFromDays(serial + kZeroDays);
}

std::optional<Date> Date::parseBrazilian(std::string_view text) {
    // Needs exactly ten characters with the slashes at offsets 2 and 5; signs, spaces and
    // single-digit parts are rejected.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 3, 6};
    const std::size_t lens[3] = {2, 2, 4};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = 0; i < lens[p]; ++i) {
            const char c = text[starts[p] + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    // The text is day, month, year, so the parts are passed in reverse order. make rejects
    // impossible dates such as "31/02/2024".
    return make(parts[2], parts[1], parts[0]);
}

std::string Date::toBrazilian() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
    return buf;
}

std::string Date::toIso() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

} // namespace tcerj
