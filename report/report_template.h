// Filling a band's text template with the values of the moment: constants, the current row,
// the page number, sums and counts. The page count is not known while pages are being laid
// out, so {PAGES} leaves a marker that painting replaces.
#pragma once

#include "common/decimal.h"
#include "report/report_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::report {

// U+E000 (private use): no text of ours carries it.
inline constexpr const char* kPageCountMarker = "\xEE\x80\x80";

struct TemplateContext {
    const Report* report = nullptr;
    const Table* table = nullptr;
    std::optional<std::size_t> row; // none on the no-data page and before the first row
    int page = 0;
    const std::vector<Decimal>* sums = nullptr; // one per Report::sums
    std::int64_t count = 0;
};

// Throws std::invalid_argument for a name that is neither a value, a field nor a sum: a
// report declared wrong should fail in its first test, not print blanks.
std::string expandTemplate(const std::string& text, const TemplateContext& context,
                           const NumberFormat& format);

// A value of a summed field as a number; blank or unreadable counts as zero.
Decimal numberOf(const std::string& value);

std::string formatNumber(const Decimal& number, const NumberFormat& format);

} // namespace tcerj::report
