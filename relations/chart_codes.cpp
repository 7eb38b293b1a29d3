/*
 * Classifies a court code by an exact lookup in the year's chart, and both predicates build on
 * that: a synthetic court code counts as invalid for display, yet it is still writable.
 */
#include "relations/chart_codes.h"

#include "common/text_filters.h"

namespace tcerj::relations {

ChartCodeStatus chartCodeStatus(const CourtTable& chart, std::string_view code) {
    if (isBlank(code))
        return ChartCodeStatus::Blank;
    const CourtCode* found = chart.find(code);
    if (!found)
        return ChartCodeStatus::Unknown;
    return found->tipo == "0" ? ChartCodeStatus::Synthetic : ChartCodeStatus::Valid;
}

bool isInvalidTceCode(const CourtTable& chart, std::string_view code) {
    const ChartCodeStatus status = chartCodeStatus(chart, code);
    return status == ChartCodeStatus::Unknown || status == ChartCodeStatus::Synthetic;
}

bool isWritableTceCode(const CourtTable& chart, std::string_view code) {
    // Only the blank test trims. The lookup uses the code as given, so " 1.1" with a leading space
    // is not found.
    return !trim(code).empty() && chart.find(code) != nullptr;
}

} // namespace tcerj::relations
