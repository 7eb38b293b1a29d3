// The annexes of the two deliberations as the annex window lists them, row by row: the two
// columns shown and what a click on the row does. The window, the command line's listing and
// the tests read this one table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::annexes {

enum class Deliberation { D200_96, D277_17 };

// The computed annexes, each with its own dialog or printed at once.
enum class ComputedAnnex {
    Model2,         // 200/96 Adiantamentos, printed at once
    Model3,         // 200/96 Subvenções, printed at once
    Model5,         // 200/96 Restos a Pagar
    Model6,         // 200/96 Conciliação Bancária
    Model11,        // 200/96 Bens Patrimoniais, arrolamento
    Model12,        // 200/96 Bens Patrimoniais, movimentação
    Model17,        // 200/96 Termo de Baixa Definitiva
    Model18,        // 200/96 Ficha Individual de Bens Patrimoniais
    Model20,        // 200/96 Almoxarifado, arrolamento
    Model21,        // 200/96 Almoxarifado, demonstrativo mensal
    AnexoIX,        // 200/96 Relação de Pagamentos Realizados
    EducationTable, // 200/96 "Quadro": pagamentos da Educação
    ConsolidatedA,  // 200/96 "Quadro A" Consolidado
    Model25,        // 277/17 Conciliação Bancária
    Model29,        // 277/17 Movimentação dos bens patrimoniais
    Model30,        // 277/17 Movimentação dos bens em almoxarifado
};

enum class RowAction { Document, Computed, Nothing };

struct AnnexRow {
    std::string modelo;    // first column, as shown
    std::string descricao; // second column
    RowAction action = RowAction::Nothing;
    std::string document;               // Document: the template's file name, "Modelo.04.doc"
    std::optional<ComputedAnnex> annex; // Computed: which one
    bool marksOpened = false;           // the row's mark turns to "opened" after its action
    // A computed report: the entity's signatures are checked before it starts.
    bool needsSignatureCheck() const { return action == RowAction::Computed; }
};

// "Deliberação TCE-RJ Nº 200/96" / "Deliberação TCE-RJ Nº 277/17".
std::string deliberationTitle(Deliberation deliberation);

// All rows of the deliberation's list, in their order (29 and 51).
const std::vector<AnnexRow>& annexRows(Deliberation deliberation);

// The row at the position; none for a click that hits no row.
const AnnexRow* annexRow(Deliberation deliberation, int position);

// Whether this version prints the annex (the bank reconciliations so far).
bool isAnnexBuilt(ComputedAnnex annex);

// The document templates of the list, once each, in the list's order.
std::vector<std::string> documentTemplateNames();

// What a row does, in words: for the command line's listing.
std::string describeAction(const AnnexRow& row);

} // namespace tcerj::annexes
