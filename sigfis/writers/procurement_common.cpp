#include "sigfis/writers/procurement_common.h"

#include "common/documents.h"

namespace tcerj::sigfis::procurement {

std::int64_t entity(const TdmGeral& frame) {
    return std::stoll(frame.filtros.Empresa);
}

std::string destinationFilter(TdmGeral& frame, std::string_view alias, db::Params& params) {
    frame.DestinationFilter.clear();
    if (entity(frame) != 1) {
        frame.DestinationFilter = "  AND " + std::string(alias) + ".destino = ? ";
        params.emplace_back(frame.filtros.EdDestino);
    }
    return frame.DestinationFilter;
}

std::string personKind(std::string_view document) {
    return PersonKind(document, "1", "2");
}

std::string invalidDocumentError(std::string_view codif) {
    return "CPF/CNPJ INVALIDO (COD. " + std::string(codif) + ")";
}

} // namespace tcerj::sigfis::procurement
