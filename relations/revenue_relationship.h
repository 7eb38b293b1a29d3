// The budget revenue accounts (RECDIS, EXTRA 'N') related to the court's revenue
// item table: the user types or picks the court's item code in COD_TCE and says in
// EXP_TCE (S/N) whether the account is sent. The list shows every entity's accounts or one
// entity's, chosen from a list that keeps each entity's code beside its text.
//
// The court item table of the year, when the definitions folder has it, gives the panel under
// the grid (the code looked up as typed) and marks the codes it does not have (looked up by
// their digits only).
#pragma once

#include "relations/court_table.h"
#include "relations/table_relationship.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::relations {

// The form's own texts.
inline constexpr const char* kRevenueItemsMissingText =
    "Tabdef está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\rO seguinte erro "
    "ocorreu: Arquivo XML não Encontrado";
inline constexpr const char* kConsolidatedEntityText = "<CONSOLIDADO>";
inline constexpr const char* kSelectEntityTitle = "ATENÇÃO";
inline constexpr const char* kSelectEntityText = "Selecione uma Entidade ...";
inline constexpr const char* kRevenueSavedTitle = "Atenção";
// Shown only after a save was committed.
inline constexpr const char* kRevenueSavedText = "Informações Salvas Com Sucesso!";
inline constexpr const char* kMarkAllText = "Marcar Todos os Itens";
inline constexpr const char* kUnmarkAllText = "Desmarcar Todos os Itens";

// One line of the entity list. The code travels with the line: it is never read back from
// the text, so an entity of any number of digits is filtered by its whole code.
struct RevenueEntityChoice {
    std::string text;                 // "<CONSOLIDADO>", or "123 - INSTITUTO ..."
    std::optional<std::int64_t> code; // nullopt for "<CONSOLIDADO>"

    // The entity the list is restricted to: none for "<CONSOLIDADO>" and for a code of 0 or
    // less.
    std::optional<std::int64_t> filter() const;
};

// "<CONSOLIDADO>" first, then each entity of TABEMPRESA by name.
std::vector<RevenueEntityChoice> loadRevenueEntities(db::Connection& connection);

// The status line of the list: "12 Registro Encontrados...".
std::string revenueCountText(std::size_t rows);

class RevenueRelationship final : public TableRelationship {
public:
    // The grid's columns, in this order; their titles are the field names.
    enum ColumnIndex : std::size_t { kCourtCode, kFicha, kCodre, kName, kBalco, kExported };

    // The budget revenue accounts by FICHA, of one entity (a bound value) or, without one,
    // of every entity; the court item table of the year from the definitions folder (absent:
    // no descriptions and no code check, and kRevenueItemsMissingText to show).
    static RevenueRelationship load(db::Connection& connection, std::optional<std::int64_t> entity,
                                    const std::filesystem::path& definitionsFolder,
                                    std::string_view fiscalYear);
    static RevenueRelationship load(db::Connection& connection, std::optional<std::int64_t> entity,
                                    std::optional<CourtTable> courtItems);

    // COD_TCE is Missing when blank; Unknown when the court item table is there and the code's
    // digits are not a CODIGO of the year. Every other cell is Plain.
    CellState state(std::size_t row, std::size_t column) const override;
    // COD_TCE takes any text up to its width (blank clears it); EXP_TCE takes "S" or "N"
    // (either case). The other columns are read-only.
    bool setText(std::size_t row, std::size_t column, const std::string& text) override;
    // 17 spaces, the code, two spaces and the item's DESCRICAO, for the item whose CODIGO is
    // the code exactly as typed; "" when there is none.
    std::string description(std::size_t row) const override;
    // "Ficha 12 - IPTU - IMPOSTO PREDIAL E TERRITORIAL URBANO".
    std::string rowName(std::size_t row) const override;

    // Every row of the list gets EXP_TCE "S" (mark) or "N", and the list is saved at once,
    // with whatever else was pending, as "&Salvar" saves it.
    RelationshipSave markAll(db::Connection& connection, bool mark);

    bool hasCourtItems() const { return courtItems_.has_value(); }
    // The court item table of the year, for the pick list (empty without the file).
    const std::vector<CourtCode>& courtItems() const;
    // The pick list's title for a row: CODRE, "  -  " and NOMRE.
    std::string pickTitle(std::size_t row) const;
    // The pick list's first search: the first four characters of CODRE.
    std::string pickSearch(std::size_t row) const;

    // The item table's file in a definitions folder.
    static std::filesystem::path courtItemsFile(const std::filesystem::path& definitionsFolder);

private:
    RevenueRelationship(db::EditableTable table, std::optional<CourtTable> courtItems);

    std::optional<CourtTable> courtItems_;
};

} // namespace tcerj::relations
