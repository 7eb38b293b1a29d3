#include "sigfis/writers/procurement_common.h"

#include "common/documents.h"

namespace tcerj::sigfis::procurement {

std::int64_t entity(const WriterContext& frame) {
    return frame.entity();
}

std::string destinationFilter(const WriterContext& frame, std::string_view alias,
                              db::Params& params) {
    if (entity(frame) == 1)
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

} // namespace tcerj::sigfis::procurement
