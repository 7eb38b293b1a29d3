// The condition behind the search boxes: typed text is split at ';', the first part must
// start the column and every later part must occur anywhere in it, all case-insensitive
// for a-z. The typed text travels as bound values, never inside the SQL text; '%' and '_'
// typed by the user keep their LIKE meaning (any run, any one character), as users rely on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tcerj {

struct LikeCondition {
    // " (Upper(FIELD) like ?) AND  (Upper(FIELD) like ?)", with a leading space, for the
    // caller to place after a WHERE or AND of its own query.
    std::string sql;
    // One pattern per '?', in order.
    std::vector<std::string> params;
};

// `field` is the caller's column name (letters, digits, '_' and '.'); anything else throws
// std::invalid_argument. `value` is the typed text.
LikeCondition likeFilter(std::string_view field, std::string_view value);

} // namespace tcerj
