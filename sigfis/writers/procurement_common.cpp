/*
 * Shared procurement helpers: a query filter that adds both its SQL and its bound value, the
 * supplier-document texts, and the mapping of waiver codes to legal articles. Because
 * destinationFilter pushes onto params as it returns its clause, callers must call it after
 * pushing earlier placeholders' values and before later ones.
 */
#include "sigfis/writers/procurement_common.h"

#include "common/documents.h"
#include "common/text_filters.h"
#include "common/utf8.h"

#include <array>
#include <utility>

namespace tcerj::sigfis::procurement {

std::string destinationFilter(const WriterContext& frame, std::string_view alias,
                              db::Params& params) {
    // Entity 1 adds neither a clause nor a value, so placeholders and parameters stay in step.
    if (frame.entity() == 1)
        return {};
    params.emplace_back(frame.destinationUnit());
    return "  AND " + std::string(alias) + ".destino = ? ";
}

std::string personKind(std::string_view document) {
    return tcerj::personKind(document, "1", "2");
}

std::string invalidDocumentError(std::string_view codif) {
    return "CPF/CNPJ INVALIDO (COD. " + std::string(codif) + ")";
}

std::string legalBasisOfCode(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 32> kBases = {{
        {"01", "24I"},     {"02", "24II"},   {"03", "24III"},   {"04", "24IV"},   {"05", "24V"},
        {"06", "24VI"},    {"07", "24VII"},  {"08", "24VIII"},  {"09", "24IX"},   {"10", "24X"},
        {"11", "24XI"},    {"12", "24XII"},  {"13", "24XIII"},  {"14", "24XIV"},  {"15", "24XV"},
        {"16", "24XVI"},   {"17", "24XVII"}, {"18", "24XVIII"}, {"19", "24XIX"},  {"20", "24XX"},
        {"21", "24XXI"},   {"22", "24XXII"}, {"23", "24XXIII"}, {"24", "24XXIV"}, {"28", "25"},
        {"29", "25I"},     {"30", "25II"},   {"31", "25III"},   {"39", "24XXV"},  {"40", "24XXVI"},
        {"41", "24XXVII"}, {"42", "141"},
    }};
    // Linear search over the 32 pairs; codes 25 to 27 and 32 to 38 are not listed and give an
    // empty basis.
    const std::string upper = upperAscii(code);
    for (const auto& [key, basis] : kBases)
        if (upper == key)
            return std::string(basis);
    return {};
}

std::string waiverLegalBasis(std::string_view source,
                             const std::optional<std::string>& commitmentBasis,
                             std::string_view baseLegal) {
    if (trim(source) == "DESPES" || commitmentBasis)
        return std::string(baseLegal);
    // The cut counts code points, so "10 - ..." gives "10" and then "24X"; a one-character text
    // matches no key and gives an empty basis.
    const std::u32string chars = utf8::decode(baseLegal);
    return legalBasisOfCode(utf8::encode(std::u32string_view(chars).substr(0, 2)));
}

} // namespace tcerj::sigfis::procurement
