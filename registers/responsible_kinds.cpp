/*
 * Holds the fixed lists of signature kinds, the responsibilities each kind offers and the annex
 * text of each responsibility, all as function-local statics built on their first call.
 * responsibilitiesOf and annexText compare exactly and case-sensitively, so a value spelled or
 * cased differently finds nothing.
 */
#include "registers/responsible_kinds.h"

#include <utility>

namespace tcerj::registers {

const std::vector<std::string>& signatureKinds() {
    static const std::vector<std::string> kinds = {"ELABORADO", "CONFERIDO", "VISTO"};
    return kinds;
}

// Returns references to statics, so a caller may keep them for the program's life; an unknown kind
// gets the shared empty list, not a temporary.
const std::vector<std::string>& responsibilitiesOf(std::string_view signatureKind) {
    static const std::vector<std::string> prepared = {"CONTADOR", "RESPONSÁVEL PELOS BENS",
                                                      "RESP. PELOS BENS ALMOXARIFADO"};
    static const std::vector<std::string> reviewed = {
        "SECRETÁRIO DE FINANÇAS", "RESPONSÁVEL PELOS CHEQUES", "COORDENADOR GERAL PATRIMÔNIO",
        "COORD. GERAL ALMOXARIFADO"};
    static const std::vector<std::string> seen = {"PREFEITO MUNICIPAL",
                                                  "SECRETÁRIO DE ADMINISTRAÇÃO"};
    static const std::vector<std::string> none;
    if (signatureKind == "ELABORADO")
        return prepared;
    if (signatureKind == "CONFERIDO")
        return reviewed;
    if (signatureKind == "VISTO")
        return seen;
    return none;
}

std::string annexText(std::string_view responsibility) {
    static const std::pair<std::string_view, std::string_view> texts[] = {
        {"CONTADOR", "Aplica-se aos Anexos 2,5,6 e IX"},
        {"RESPONSÁVEL PELOS BENS", "Aplica-se aos Anexos 11,12 e 17"},
        {"RESP. PELOS BENS ALMOXARIFADO", "Aplica-se aos Anexos 20 e 21"},
        {"SECRETÁRIO DE FINANÇAS", "Aplica-se aos Anexos 2,5 e IX"},
        {"RESPONSÁVEL PELOS CHEQUES", "Aplica-se ao Anexo 6"},
        {"COORDENADOR GERAL PATRIMÔNIO", "Aplica-se aos Anexos 11,12 e 17"},
        {"COORD. GERAL ALMOXARIFADO", "Aplica-se aos Anexos 20 e 21"},
        {"PREFEITO MUNICIPAL", "Aplica-se aos Anexos 2,5 e IX"},
        {"SECRETÁRIO DE ADMINISTRAÇÃO", "Aplica-se aos Anexos 11,12,17,20 e 21"},
    };
    // A linear search of nine pairs, one for each responsibility that responsibilitiesOf offers,
    // so only a value outside those lists, such as "TESOUREIRO", yields the empty string.
    for (const auto& [kind, text] : texts)
        if (kind == responsibility)
            return std::string(text);
    return {};
}

} // namespace tcerj::registers
