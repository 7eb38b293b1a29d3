/*
 * Loads the budget revenue accounts into a relationship grid, with the court's revenue item table
 * of the year attached to describe and check COD_TCE. The load overloads pick the all-entity or
 * the one-entity query and attach an optional CourtTable. state, setText, description and rowName
 * refine the base grid for COD_TCE and EXP_TCE. markAll rewrites EXP_TCE on every row and then
 * saves. The entity choices built here supply the code that load filters on.
 */
#include "relations/revenue_relationship.h"

#include "app/session.h"
#include "common/text_filters.h"
#include "common/utf8.h"
#include "db/connection.h"
#include "db/result_set.h"

#include <utility>

namespace tcerj::relations {

namespace {

constexpr const char* kEntitiesQuery = R"sql(
    SELECT EMPRESA, NOME
    FROM TABEMPRESA
    ORDER BY NOME
)sql";

constexpr const char* kAllRevenueQuery = R"sql(
    SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, RECDIS.BALCO,
           RECDIS.EXP_TCE
    FROM RECDIS
    INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE
    WHERE RECDIS.EXTRA = 'N'
    ORDER BY RECDIS.FICHA
)sql";

// This query matches kAllRevenueQuery except for the bound EMPRESA condition, so both must change
// together.
constexpr const char* kEntityRevenueQuery = R"sql(
    SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, RECDIS.BALCO,
           RECDIS.EXP_TCE
    FROM RECDIS
    INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE
    WHERE RECDIS.EXTRA = 'N' AND RECDIS.EMPRESA = ?
    ORDER BY RECDIS.FICHA
)sql";

std::vector<RelationshipColumn> revenueColumns() {
    // The order must match ColumnIndex: COD_TCE is index 0 (kCourtCode) and EXP_TCE is index 5
    // (kExported). The two true flags fall on the fields the save target lists after FICHA.
    return {{"COD_TCE", "COD_TCE", true}, {"FICHA", "FICHA", false}, {"CODRE", "CODRE", false},
            {"NOMRE", "NOMRE", false},    {"BALCO", "BALCO", false}, {"EXP_TCE", "EXP_TCE", true}};
}

// The first `count` characters (not bytes) of a text.
std::string leftChars(std::string_view text, std::size_t count) {
    // Working on decoded code points keeps a cut from splitting a multi-byte character. For
    // example, "ÁGUA" with count 2 gives "ÁG", which is three bytes.
    const std::u32string chars = utf8::decode(text);
    return utf8::encode(std::u32string_view(chars).substr(0, count));
}

} // namespace

std::optional<std::int64_t> RevenueEntityChoice::filter() const {
    // A code of 0 or -5 filters like "<CONSOLIDADO>", so all entities are shown.
    if (code && *code > 0)
        return code;
    return std::nullopt;
}

std::vector<RevenueEntityChoice> loadRevenueEntities(db::Connection& connection) {
    std::vector<RevenueEntityChoice> choices{{kConsolidatedEntityText, std::nullopt}};
    auto rs = connection.query(kEntitiesQuery);
    while (rs.next()) {
        // A null EMPRESA reads as 0. Its line then shows "0 - ..." and filters nothing.
        const std::int64_t code = rs.integer(0).value_or(0);
        choices.push_back({std::to_string(code) + " - " + rs.text(1).value_or(""), code});
    }
    return choices;
}

std::string revenueCountText(std::size_t rows) {
    return std::to_string(rows) + " Registro Encontrados...";
}

RevenueRelationship::RevenueRelationship(db::EditableTable table,
                                         std::optional<CourtTable> courtItems)
    : TableRelationship(std::move(table), revenueColumns()), courtItems_(std::move(courtItems)) {}

std::filesystem::path
RevenueRelationship::courtItemsFile(const std::filesystem::path& definitionsFolder) {
    return definitionsFolder / ArqEspRecXML;
}

RevenueRelationship RevenueRelationship::load(db::Connection& connection,
                                              std::optional<std::int64_t> entity,
                                              const std::filesystem::path& definitionsFolder,
                                              std::string_view fiscalYear) {
    // A missing file gives nullopt here, so the grid loads without descriptions or code checks.
    return load(connection, entity,
                CourtTable::loadIfPresent(courtItemsFile(definitionsFolder), fiscalYear));
}

RevenueRelationship RevenueRelationship::load(db::Connection& connection,
                                              std::optional<std::int64_t> entity,
                                              std::optional<CourtTable> courtItems) {
    const db::EditableTableTarget target{"RECDIS", {"FICHA"}, {"COD_TCE", "EXP_TCE"}};
    // A code of 0 or less stands for no entity, as in the entity list.
    auto table = entity && *entity > 0
                     ? db::EditableTable::load(connection, kEntityRevenueQuery, {*entity}, target)
                     : db::EditableTable::load(connection, kAllRevenueQuery, {}, target);
    return RevenueRelationship(std::move(table), std::move(courtItems));
}

CellState RevenueRelationship::state(std::size_t row, std::size_t column) const {
    // Two lookups differ here. The check looks up only the code's digits, while description looks
    // up the code as typed. With a table code "111", the typed code "1.1.1" is Plain but has no
    // description.
    if (column != kCourtCode)
        return CellState::Plain;
    const std::string code = text(row, column);
    if (isBlank(code))
        return CellState::Missing;
    if (courtItems_ && !courtItems_->find(digitsOnly(code)))
        return CellState::Unknown;
    return CellState::Plain;
}

bool RevenueRelationship::setText(std::size_t row, std::size_t column, const std::string& text) {
    if (column != kExported)
        return TableRelationship::setText(row, column, text);
    // " s " is stored as "S". Any other text leaves the cell unchanged and returns false.
    const std::string flag = upperAscii(trim(text));
    if (flag != "S" && flag != "N")
        return false;
    return TableRelationship::setText(row, column, flag);
}

std::string RevenueRelationship::description(std::size_t row) const {
    if (!courtItems_)
        return {};
    const std::string code = text(row, kCourtCode);
    const CourtCode* item = courtItems_->find(code);
    // Without the table, or when the exact code is not found, the panel text is empty.
    return item ? std::string(17, ' ') + code + "  " + item->descricao : std::string();
}

std::string RevenueRelationship::rowName(std::size_t row) const {
    std::string name = "Ficha " + text(row, kFicha);
    const std::string revenue = cellText(row, kName);
    if (!revenue.empty())
        name += " - " + revenue;
    return name;
}

RelationshipSave RevenueRelationship::markAll(db::Connection& connection, bool mark) {
    // "S" and "N" always pass setText's check, so every row changes before the single save.
    for (std::size_t row = 0; row < rowCount(); ++row)
        setText(row, kExported, mark ? "S" : "N");
    return save(connection);
}

const std::vector<CourtCode>& RevenueRelationship::courtItems() const {
    // The static empty vector keeps the returned reference valid when no table was loaded.
    static const std::vector<CourtCode> none;
    return courtItems_ ? courtItems_->rows() : none;
}

std::string RevenueRelationship::pickTitle(std::size_t row) const {
    return text(row, kCodre) + "  -  " + text(row, kName);
}

std::string RevenueRelationship::pickSearch(std::size_t row) const {
    // A CODRE shorter than four characters is returned whole.
    return leftChars(text(row, kCodre), 4);
}

} // namespace tcerj::relations
