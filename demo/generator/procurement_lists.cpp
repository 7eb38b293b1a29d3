/*
 * Delegates to params::legalBasisItem, so the waiver texts come from that list.
 */
#include "demo/generator/procurement_lists.h"

#include "params/legal_bases.h"

namespace tcerj::demo::lists {

std::string legalBasis(int code, bool withTab42) {
    return params::legalBasisItem(code, withTab42);
}

} // namespace tcerj::demo::lists
