/*
 * Writes a record's month as year then two-digit month. It can start from integers, from texts, or
 * from a row's year and month columns, and one variant gives nothing when either column is NULL.
 */
#include "sigfis/writers/year_month.h"

#include "common/field_fill.h"

#include <cstdio>

namespace tcerj::sigfis {

std::string yearMonth(int year, int month) {
    char buf[24];
    // Year is padded to four digits and month to two, so 2018 and 3 give "201803". The buffer
    // holds any two ints.
    std::snprintf(buf, sizeof buf, "%04d%02d", year, month);
    return buf;
}

std::string yearMonth(std::string_view year, std::string_view month) {
    return std::string(year) + zeroFill(month, 2);
}

std::string yearMonth(const db::ResultSet& row, std::string_view yearColumn,
                      std::string_view monthColumn) {
    return yearMonth(row.text(yearColumn).value_or(""), row.text(monthColumn).value_or(""));
}

std::optional<std::string> yearMonthWhenDated(const db::ResultSet& row) {
    const auto year = row.integer("ANO");
    const auto month = row.integer("MES");
    if (!year || !month)
        return std::nullopt;
    // Both values are present here, so 2018 and 3 give "201803".
    return std::to_string(*year) + intToZeroStr(*month, 2);
}

} // namespace tcerj::sigfis
