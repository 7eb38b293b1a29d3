// What the procurement files share: the destination unit restriction of their queries, the
// person kind, the supplier-document check texts and the legal basis of a waiver.
#pragma once

#include "sigfis/frame.h"
#include "sigfis/writers/year_month.h"

#include <optional>
#include <string>
#include <string_view>

namespace tcerj::sigfis::procurement {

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

// The article and clause of the procurement law for a register's two-character code ("02"
// gives "24II", "15" gives "24XV"); empty for a code outside the court's list. Letters are
// compared upper-cased.
std::string legalBasisOfCode(std::string_view code);

// The legal basis of a waiver row of Dispensa.TXT. A basis taken from a commitment (source
// "DESPES", or a purchasing-module waiver whose commitment carries one) is already the
// article and clause ("24II") and goes as stored; the registers' texts ("02 - DISPENSAVEL,
// ...") are mapped by their first two characters.
std::string waiverLegalBasis(std::string_view source,
                             const std::optional<std::string>& commitmentBasis,
                             std::string_view baseLegal);

} // namespace tcerj::sigfis::procurement
