// What the procurement files share: the entity and destination unit restriction of their
// queries, the month field, the person kind and the supplier-document check texts.
#pragma once

#include "sigfis/frame.h"
#include "sigfis/writers/year_month.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tcerj::sigfis::procurement {

std::int64_t entity(const WriterContext& frame);

// The procurement registers are kept per cost centre, and a cost centre names its
// destination unit. Entity 1 takes every cost centre (empty answer); any other entity only
// those of the destination unit typed on the form, as a bound value appended to `params`:
// "  AND <alias>.destino = ? ".
std::string destinationFilter(const WriterContext& frame, std::string_view alias,
                              db::Params& params);

// "2" for a 14-digit CNPJ, "1" for anything else.
std::string personKind(std::string_view document);

// "CPF/CNPJ INVALIDO (COD. " + codif + ")"
std::string invalidDocumentError(std::string_view codif);

// Where the user corrects a supplier's document (the file's own spelling, quotes unbalanced).
inline constexpr const char* kSupplierSolution =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES";

} // namespace tcerj::sigfis::procurement
