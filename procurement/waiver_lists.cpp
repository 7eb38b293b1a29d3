/*
 * Holds the fixed choice lists of the waiver registers and the helpers that turn a chosen item
 * into its stored form. Each list is built once on first use and returned by reference, so indexes
 * from itemOfCode() stay valid for the program's life. Widths are counted in Unicode characters by
 * decoding UTF-8, so an accented letter counts as one.
 */
#include "procurement/waiver_lists.h"

#include "common/upper_case.h"
#include "common/utf8.h"
#include "params/legal_bases.h"

namespace tcerj::procurement {

const std::vector<std::string>& modalityItems() {
    static const std::vector<std::string> items = {"05 - Dispensa", "06 - Inexigibilidade"};
    return items;
}

const std::vector<std::string>& foundationItems() {
    static const std::vector<std::string> items = {"01 - DECRETO",   "02 - EDITAL",
                                                   "03 - LEI",       "04 - PORTARIA",
                                                   "05 - RESOLUÇÃO", "09 - OUTROS"};
    return items;
}

const std::vector<std::string>& legalBasisItems() {
    // The flag passed to params::legalBasisItems is the only difference between this list and the
    // purchasing one below.
    static const std::vector<std::string> items = params::legalBasisItems(true);
    return items;
}

const std::vector<std::string>& purchasingLegalBasisItems() {
    static const std::vector<std::string> items = params::legalBasisItems(false);
    return items;
}

const std::vector<std::string>& certificateKinds() {
    static const std::vector<std::string> items = {
        "01 - INSS", "02 - Fazenda Federal", "03 - Fazenda Estadual", "04 - Fazenda Municipal",
        "05 - FGTS", "99 - Outras"};
    return items;
}

// Two characters, not bytes: "05 - Dispensa" gives "05".
std::string itemCode(std::string_view text) {
    return cutToWidth(text, 2);
}

std::optional<std::size_t> itemOfCode(const std::vector<std::string>& items,
                                      std::string_view stored) {
    const std::string code = itemCode(stored);
    // A stored value shorter than two characters has no code and matches no item.
    if (code.size() < 2)
        return std::nullopt;
    // The first item whose code matches wins; "06" finds position 1 in modalityItems().
    for (std::size_t i = 0; i < items.size(); ++i)
        if (itemCode(items[i]) == code)
            return i;
    return std::nullopt;
}

std::string cutToWidth(std::string_view text, std::size_t width) {
    const std::u32string chars = utf8::decode(text);
    // substr clamps, so a width beyond the text's length returns the whole text.
    return utf8::encode(std::u32string_view(chars).substr(0, width));
}

std::string storedModality(std::string_view item) {
    return cutToWidth(item, kModalityWidth);
}

std::string storedFoundation(std::string_view item) {
    // Upper-cased before cutting, so the 35-character limit applies to the upper-case text.
    return cutToWidth(upperCase(item), kFoundationWidth);
}

std::string storedLegalBasis(std::string_view item) {
    return cutToWidth(item, kLegalBasisWidth);
}

} // namespace tcerj::procurement
