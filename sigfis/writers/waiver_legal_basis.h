// The legal basis of a waiver row of Dispensa.TXT.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tcerj::sigfis {

// The article and clause of the procurement law for a register's two-character code ("02"
// gives "24II", "15" gives "24XV"); empty for a code outside the court's list. Letters are
// compared upper-cased.
std::string legalBasisOfCode(std::string_view code);

// A basis taken from a commitment (source "DESPES", or a purchasing-module waiver whose
// commitment carries one) is already the article and clause ("24II") and goes as stored;
// the registers' texts ("02 - DISPENSAVEL, ...") are mapped by their first two characters.
std::string waiverLegalBasis(std::string_view source,
                             const std::optional<std::string>& commitmentBasis,
                             std::string_view baseLegal);

} // namespace tcerj::sigfis
