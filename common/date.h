// Calendar dates as the accounting suite stores them. The "zero date" (30/12/1899) is what
// an empty date column turns into, and several routines treat it as "no date".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

struct Date {
    int year = 1899;
    int month = 12;
    int day = 30;

    static Date zero() { return {}; }
    bool isZero() const { return year == 1899 && month == 12 && day == 30; }

    // Days since 30/12/1899, the suite's day count (negative before it).
    std::int64_t serial() const;
    static Date fromSerial(std::int64_t serial);

    static bool isValid(int year, int month, int day);
    static std::optional<Date> make(int year, int month, int day);
    // "dd/mm/yyyy"
    static std::optional<Date> parseBrazilian(std::string_view text);

    std::string toBrazilian() const; // dd/mm/yyyy
    std::string toIso() const;       // yyyy-mm-dd

    friend auto operator<=>(const Date&, const Date&) = default;
};

struct DateTime {
    Date date;
    std::int32_t msecOfDay = 0; // 0 .. 86'399'999

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

int daysInMonth(int year, int month);
bool isLeapYear(int year);

} // namespace tcerj
