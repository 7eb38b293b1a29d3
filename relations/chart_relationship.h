// The relationship of the local chart of accounts (CONPLA_TCE) with the court's chart of the
// year: one row per local account, the court code (CODIGO_TCE) edited in memory, and a save
// that writes only what the user changed and the court's chart accepts.
//
// The working copy lives in memory only: two workstations with the list open never share a
// scratch file, and filtering or searching never drops an edit.
#pragma once

#include "relations/chart_codes.h"
#include "relations/chart_filter.h"
#include "relations/code_relationship.h"
#include "relations/court_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {
class Session;
}

namespace tcerj::relations {

// The form's own texts.
inline constexpr const char* kChartNotFound =
    "Plano de Contas do TCE não encontrado.\rNecessário Importa-lo novamente ou digita-lo "
    "manualmente!";
inline constexpr const char* kSyntheticAccountRefused =
    "CONTAS do Tipo \"0\" não podem Receber Lançamento.!";
inline constexpr const char* kStandardModelQuestion =
    "Plano de Contas não Parametrizado\rDeseja parametrizar pelo nosso modelo?";

// The court's chart of the fiscal year (PLANO_CONTAS_RJ.XML in the year's data folder);
// nullopt when the file is missing (kChartNotFound is the message then).
std::optional<CourtTable> loadYearChart(const Session& session);

class ChartRelationship final : public CodeRelationship {
public:
    // The grid's columns, in this order.
    enum ColumnIndex : std::size_t { kBalco, kCode, kTitle, kType };

    // Every account of CONPLA_TCE, ordered by BALCO.
    static ChartRelationship load(db::Connection& connection, CourtTable chart);

    const std::vector<RelationshipColumn>& columns() const override;
    std::size_t rowCount() const override;
    std::string text(std::size_t row, std::size_t column) const override;
    CellState state(std::size_t row, std::size_t column) const override;
    // Only the court code of a local analytic account takes text, up to the column's width.
    // An empty text on an account that had no code (NULL) leaves it without one.
    bool setText(std::size_t row, std::size_t column, const std::string& text) override;
    bool isChanged(std::size_t row) const override;
    bool hasChanges() const override;
    void discard() override;
    // Writes the changed local analytic accounts whose trimmed code is not empty and is a
    // CODIGO of the year's chart (synthetic or not), each conditioned on the code it had
    // when loaded, all in one transaction. The other changed rows are kept out: they stay
    // pending as typed. An emptied code never clears the column.
    RelationshipSave save(db::Connection& connection) override;
    // 17 spaces, the code, two spaces and the chart's description of the code; "" when the
    // code is not in the chart.
    std::string description(std::size_t row) const override;
    // The account and its title.
    std::string rowName(std::size_t row) const override;

    const CourtTable& chart() const { return chart_; }
    const std::string& balco(std::size_t row) const;
    const std::string& title(std::size_t row) const;
    // The court code as edited; "" for NULL.
    std::string code(std::size_t row) const;
    // The code as read from the database; nullopt for NULL.
    std::optional<std::string> originalCode(std::size_t row) const;
    // A local synthetic account (TIPO 'S'): its row takes no court code.
    bool isLocalSynthetic(std::size_t row) const;
    bool isInvalid(std::size_t row) const { return isInvalidTceCode(chart_, code(row)); }
    ChartRowView view(std::size_t row) const;
    // The rows the filter shows, in list order.
    std::vector<std::size_t> rowsShown(const ChartFilter& filter) const;
    // The first row of that local account.
    std::optional<std::size_t> findRow(std::string_view balco) const;
    // What a save would keep out now (changed rows the rule does not write).
    bool isKeptOut(std::size_t row) const;
    // Why a save keeps the row out, in Portuguese ("" when it does not).
    std::string keptOutReason(std::size_t row) const;

private:
    ChartRelationship(db::EditableTable table, CourtTable chart);
    const std::string& textCell(std::size_t row, std::size_t column) const;

    db::EditableTable table_;
    CourtTable chart_;
    std::size_t balcoColumn_ = 0;
    std::size_t codeColumn_ = 0;
    std::size_t titleColumn_ = 0;
    std::size_t typeColumn_ = 0;
};

} // namespace tcerj::relations
