// "SEQUENCIA DE IMPORTAÇÃO": the listing of the month folder's files, printed as it is shown,
// in a fixed-pitch font, ending with "F I M".
#pragma once

#include "report/municipality_header.h"
#include "report/report_model.h"

#include <string>

namespace tcerj::sigfis {

report::Report fileListingReport(const report::MunicipalityHeader& header);

// One row (field LINHA) per line of the text; CR LF and LF both end a line.
report::Table fileListingTable(const std::string& listingText);

} // namespace tcerj::sigfis
