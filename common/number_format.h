// Numbers as text under the Brazilian settings (decimal comma, thousands dot). Amounts are
// exact decimals all the way: no binary floating point, rounding half away from zero, and
// a value that rounds to zero never shows a minus sign.
#pragma once

#include "common/decimal.h"

#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

// Exactly that many decimals, decimal comma, no thousands separator: 1234.5 with 2 is
// "1234,50".
std::string formatFixed(int decimals, const Decimal& number);

// Right-aligned to a display mask of '#', '0', '.' and ',' such as "###.###.##0,00".
std::string maskNumber(std::string_view mask, const Decimal& number);

// An amount field of the court's layouts: hundredths, zero-filled to the width, with '-'
// as first character when negative. A null amount is written as zero.
std::string amountText(const std::optional<Decimal>& value, int width);

} // namespace tcerj
