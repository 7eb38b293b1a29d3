// The searches behind the resource-link and cost-centre pick lists. Typed text travels as
// bound values only: a name with an apostrophe finds what it should and changes nothing in
// the statement.
#pragma once

#include "db/param.h"
#include "relations/lookup_tree.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::relations {

// A statement whose columns are group, group name, code and code name, in that order.
struct LookupQuery {
    std::string sql;
    db::Params params;
};

// Resource links (VINCODIGO under VINGRUPO), ordered by group and code:
// - with a search text, the links whose name matches it as the search boxes do;
// - without one and `onlyInUse` ("Mostrar somente Vinculos com ficha ou conta"), the links
//   that a revenue line, a budget line or a bank-account detail uses;
// - otherwise every link.
LookupQuery resourceLinkQuery(std::string_view searchText, bool onlyInUse);

// The category box (mask 9.9.99.99.99) as a LIKE pattern: each unfilled position matches any
// one character ("3" and "1" typed give "3.1.__.__.__"). The box's text is taken with or
// without the mask's dots; blanks and anything but digits are unfilled. An empty box gives
// no pattern.
std::optional<std::string> categoryPattern(std::string_view categoryText);

// Cost centres (EVCODIGO under EVENTOGRUPO) matching the name typed and the category box,
// ordered by group name and then cost-centre name. Either condition is left out when its
// box is empty.
LookupQuery costCentreQuery(std::string_view nameText, std::string_view categoryText);

// Runs a lookup statement; codes and groups without their trailing blanks.
std::vector<LookupRow> readLookupRows(db::Connection& connection, const LookupQuery& query);

} // namespace tcerj::relations
