/*
 * Parses a trimmed fiscal-year text into 1 January of that year, and rejects anything else with a
 * UserError that quotes the trimmed text.
 */
#include "relations/fiscal_year.h"

#include "common/error.h"
#include "common/text_filters.h"

#include <charconv>
#include <string>

namespace tcerj::relations {

Date firstDayOfYear(std::string_view fiscalYear) {
    const std::string text = trim(fiscalYear);
    int year = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
    // The end check rejects trailing characters ("2018x"). The text.empty() test rejects an empty
    // text, and "1899" fails the year < 1900 test.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        !Date::isValid(year, 1, 1) || year < 1900)
        throw UserError("Exercício inválido: \"" + text + "\".");
    return Date{year, 1, 1};
}

} // namespace tcerj::relations
