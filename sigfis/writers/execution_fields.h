// What the budget execution files (commitments, their reversals, liquidations and the
// carried-over commitments) share.
#pragma once

#include "sigfis/frame.h"
#include "sigfis/writers/year_month.h"

#include <string>

namespace tcerj::sigfis {

// The commitment files leave out suppliers without a document when the form asks for it.
std::string extraFilter(const WriterContext& frame);

} // namespace tcerj::sigfis
