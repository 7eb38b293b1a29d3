// The fixed lists of the waiver registers, as the windows offer them, and the rules that turn
// a chosen item into the value stored: each item's code is its first two characters, and a
// stored value is the item's text cut to its column (so the legal basis keeps its tabs only
// where the column is wide enough).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::procurement {

// "05 - Dispensa", "06 - Inexigibilidade".
const std::vector<std::string>& modalityItems();
// "01 - DECRETO" ... "09 - OUTROS".
const std::vector<std::string>& foundationItems();
// The 41 legal bases (codes 01 to 24 and 26 to 42), with their trailing tabs. The purchasing
// list is the same but for item 42, which has no tab there.
const std::vector<std::string>& legalBasisItems();
const std::vector<std::string>& purchasingLegalBasisItems();
// The kinds of certificate ("01 - INSS" ... "99 - Outras").
const std::vector<std::string>& certificateKinds();

// The first two characters of a stored or listed text.
std::string itemCode(std::string_view text);
// The position of the item whose code is the first two characters of `stored`, if any.
std::optional<std::size_t> itemOfCode(const std::vector<std::string>& items,
                                      std::string_view stored);
// The first `width` characters (not bytes) of a text.
std::string cutToWidth(std::string_view text, std::size_t width);

// Stored forms of the entry's list columns.
inline constexpr std::size_t kModalityWidth = 2;         // MODALIDADE: the code alone
inline constexpr std::size_t kFoundationWidth = 35;      // TIPO_FUNDAM, upper case
inline constexpr std::size_t kLegalBasisWidth = 35;      // BALSE_LEGAL
inline constexpr std::size_t kPurchasingBasisWidth = 70; // CADLIC.INCISO_TCE

std::string storedModality(std::string_view item);
std::string storedFoundation(std::string_view item);
std::string storedLegalBasis(std::string_view item);

} // namespace tcerj::procurement
