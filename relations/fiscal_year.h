// The fiscal year as the session holds it ("2018"), turned into the date the suite's
// procedures take.
#pragma once

#include "common/date.h"

#include <string_view>

namespace tcerj::relations {

// 1 January of the year. A text that is no year raises UserError.
Date firstDayOfYear(std::string_view fiscalYear);

} // namespace tcerj::relations
