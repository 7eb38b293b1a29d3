// A report's rows straight from a query: one field per column, named as the query names it.
#pragma once

#include "report/report_model.h"

namespace tcerj::db {
class ResultSet;
}

namespace tcerj::report {

// Reads the rows left in the cursor. Texts lose their trailing blanks; numbers keep their
// exact digits with '.' (as the number formats read them); dates print dd/mm/yyyy; binary
// blobs keep their bytes (pictures); NULL is empty.
Table tableFromQuery(db::ResultSet& rows);

} // namespace tcerj::report
