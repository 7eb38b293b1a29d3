// One month of a generation, fixed before its first file begins: the request, the fiscal
// year, the period, the month folder and the managing unit. The single and the parallel
// run share the same instance, so every writer of a month reads the same values.
#pragma once

#include "common/date.h"
#include "sigfis/generation_request.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tcerj::sigfis {

struct MonthContext {
    GenerationRequest request;
    std::string fiscalYear;
    Date periodStart;
    Date periodEnd;
    std::filesystem::path monthFolder;
    std::string unitCode;
};

using SharedMonth = std::shared_ptr<const MonthContext>;

} // namespace tcerj::sigfis
