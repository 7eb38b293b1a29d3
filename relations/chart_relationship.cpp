/*
 * Holds CONPLA_TCE as an editable table together with the year's court chart, and answers the
 * grid: texts, cell states, edits, filtering and the save. Column indexes are looked up by name
 * once, in the constructor. Reads go through textCell, which gives empty text for any cell that
 * holds no text. setText edits only CODIGO_TCE of rows that are not local synthetic. save writes
 * the changed rows whose code the chart has and holds the rest back as pending edits.
 */
#include "relations/chart_relationship.h"

#include "app/session.h"
#include "common/text_filters.h"
#include "common/utf8.h"
#include "relations/automatic_relationship.h"

#include <utility>

namespace tcerj::relations {

namespace {

// Lets textCell return a reference even for a NULL cell.
const std::string kNoText;

} // namespace

std::optional<CourtTable> loadYearChart(const Session& session) {
    return CourtTable::loadIfPresent(session.dataFolder() / ArqPlanoXML, session.fiscalYear());
}

ChartRelationship::ChartRelationship(db::EditableTable table, CourtTable chart)
    : table_(std::move(table)), chart_(std::move(chart)) {
    balcoColumn_ = table_.columnIndex("BALCO");
    codeColumn_ = table_.columnIndex("CODIGO_TCE");
    titleColumn_ = table_.columnIndex("TITCO");
    typeColumn_ = table_.columnIndex("TIPO");
}

ChartRelationship ChartRelationship::load(db::Connection& connection, CourtTable chart) {
    return ChartRelationship(db::EditableTable::load(connection, kLocalAccountsSql, {},
                                                     {"CONPLA_TCE", {"BALCO"}, {"CODIGO_TCE"}}),
                             std::move(chart));
}

const std::vector<RelationshipColumn>& ChartRelationship::columns() const {
    // Built once and shared by every instance.
    static const std::vector<RelationshipColumn> columns = {
        {"BALCO", "BALCO", false},
        {"CODIGO_TCE", "TCE - SIGFIS", true},
        {"TITCO", "DESCRIÇÃO", false},
        {"TIPO", "TIPO", false},
    };
    return columns;
}

std::size_t ChartRelationship::rowCount() const {
    return table_.rowCount();
}

const std::string& ChartRelationship::textCell(std::size_t row, std::size_t column) const {
    const auto* text = std::get_if<std::string>(&table_.value(row, column));
    return text ? *text : kNoText;
}

const std::string& ChartRelationship::balco(std::size_t row) const {
    return textCell(row, balcoColumn_);
}

const std::string& ChartRelationship::title(std::size_t row) const {
    return textCell(row, titleColumn_);
}

std::string ChartRelationship::code(std::size_t row) const {
    return textCell(row, codeColumn_);
}

// Unlike code(), this tells a NULL original (nullopt) from empty text.
std::optional<std::string> ChartRelationship::originalCode(std::size_t row) const {
    if (const auto* text = std::get_if<std::string>(&table_.original(row, codeColumn_)))
        return *text;
    return std::nullopt;
}

bool ChartRelationship::isLocalSynthetic(std::size_t row) const {
    // TIPO is trimmed, so a padded 'S ' still marks a local synthetic row.
    return trim(textCell(row, typeColumn_)) == "S";
}

std::string ChartRelationship::text(std::size_t row, std::size_t column) const {
    switch (column) {
    case kBalco:
        return balco(row);
    case kCode:
        return code(row);
    case kTitle:
        return title(row);
    case kType:
        // The type column shows "0" for a local synthetic account and "1" otherwise, whatever TIPO
        // holds.
        return isLocalSynthetic(row) ? "0" : "1";
    default:
        return {};
    }
}

CellState ChartRelationship::state(std::size_t row, std::size_t column) const {
    // A local synthetic row is locked in every column; elsewhere only the code column is coloured.
    if (isLocalSynthetic(row))
        return CellState::LockedRow;
    if (column != kCode)
        return CellState::Plain;
    switch (chartCodeStatus(chart_, code(row))) {
    case ChartCodeStatus::Blank:
        return CellState::Missing;
    case ChartCodeStatus::Unknown:
        return CellState::Unknown;
    case ChartCodeStatus::Synthetic:
        return CellState::SyntheticCode;
    case ChartCodeStatus::Valid:
        break;
    }
    return CellState::Plain;
}

bool ChartRelationship::setText(std::size_t row, std::size_t column, const std::string& text) {
    if (column != kCode || row >= rowCount() || isLocalSynthetic(row))
        return false;
    const unsigned width = table_.columns()[codeColumn_].length;
    // Width is counted in UTF-8 characters, not bytes: a 30-wide column refuses a 31-character
    // code. A width of 0 sets no limit.
    if (width > 0 && utf8::length(text) > width)
        return false;
    // Clearing a code whose original was NULL stores NULL again, so the cell matches its original
    // instead of holding empty text.
    if (text.empty() && !originalCode(row))
        table_.set(row, codeColumn_, db::CellValue());
    else
        table_.set(row, codeColumn_, text);
    return true;
}

bool ChartRelationship::isChanged(std::size_t row) const {
    return table_.rowState(row) == db::EditState::Changed;
}

bool ChartRelationship::hasChanges() const {
    return table_.hasChanges();
}

void ChartRelationship::discard() {
    table_.discard();
}

bool ChartRelationship::isKeptOut(std::size_t row) const {
    // A synthetic court code is not kept out, since isWritableTceCode accepts it.
    return isChanged(row) && (isLocalSynthetic(row) || !isWritableTceCode(chart_, code(row)));
}

std::string ChartRelationship::keptOutReason(std::size_t row) const {
    if (!isKeptOut(row))
        return {};
    if (isLocalSynthetic(row))
        return "conta sintética não recebe código do TCE";
    if (trim(code(row)).empty())
        return "código em branco não é gravado";
    return "código " + code(row) + " inexistente no plano de contas do TCE";
}

RelationshipSave ChartRelationship::save(db::Connection& connection) {
    RelationshipSave outcome;
    // The rows kept out go back to their originals for the save, so the table writes the
    // others only, and then take their pending values again whatever the save did.
    std::vector<std::pair<std::size_t, db::CellValue>> pending;
    // For example, with rows 3 and 8 changed and row 8 holding the unknown "9.9.9", row 8 goes
    // back to its original and the save writes row 3 only. Then row 8 gets "9.9.9" back and stays
    // changed.
    for (std::size_t row : table_.changedRows())
        if (isKeptOut(row)) {
            outcome.keptOut.push_back(row);
            pending.emplace_back(row, table_.value(row, codeColumn_));
            table_.set(row, codeColumn_, table_.original(row, codeColumn_));
        }
    const auto restore = [&] {
        for (auto& [row, value] : pending)
            table_.set(row, codeColumn_, std::move(value));
    };
    // If the save throws, the held-back edits are restored before rethrowing, so they are not
    // lost.
    try {
        outcome.result = table_.save(connection);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return outcome;
}

std::string ChartRelationship::description(std::size_t row) const {
    const std::string current = code(row);
    const CourtCode* found = chart_.find(current);
    if (!found)
        return {};
    // Indented by 17 spaces. A blank code or one missing from the chart gives empty text.
    return std::string(17, ' ') + current + "  " + found->descricao;
}

ChartRowView ChartRelationship::view(std::size_t row) const {
    // The code is taken through textCell, a reference into the table, because code() returns a
    // copy the string_view would outlive.
    return {balco(row), textCell(row, codeColumn_), !isLocalSynthetic(row), isInvalid(row)};
}

std::vector<std::size_t> ChartRelationship::rowsShown(const ChartFilter& filter) const {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < rowCount(); ++row)
        if (chartFilterAccepts(filter, view(row)))
            rows.push_back(row);
    return rows;
}

std::optional<std::size_t> ChartRelationship::findRow(std::string_view wanted) const {
    // A linear search for the first row whose BALCO equals the wanted text exactly.
    for (std::size_t row = 0; row < rowCount(); ++row)
        if (balco(row) == wanted)
            return row;
    return std::nullopt;
}

std::string ChartRelationship::rowName(std::size_t row) const {
    return balco(row) + " - " + title(row);
}

} // namespace tcerj::relations
