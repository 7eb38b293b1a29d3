/*
 * Maps a relationship's shown columns onto columns of an EditableTable and converts between its
 * cell values and text. The constructor resolves each shown column's table index once into
 * tableColumns_ and picks the court column. text, setText and rowName all go through that mapping.
 * setText checks and parses the text by the cell's kind and range before storing it. EditableTable
 * alone tracks what changed and writes it on save.
 */
#include "relations/table_relationship.h"

#include "common/text_filters.h"
#include "common/utf8.h"
#include "relations/relationship_texts.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tcerj::relations {

namespace {

std::string valueText(const db::CellValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // NULL and a zero date both show as empty, and a timestamp shows only its date. The
            // final branch takes the remaining alternative and writes S or N.
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, Decimal>)
                return v.toPlainString();
            else if constexpr (std::is_same_v<T, Date>)
                return v.isZero() ? std::string() : v.toBrazilian();
            else if constexpr (std::is_same_v<T, DateTime>)
                return v.date.toBrazilian();
            else
                return v ? "S" : "N";
        },
        value);
}

std::optional<std::int64_t> integerIn(std::string_view text, std::int64_t low, std::int64_t high) {
    if (text.empty())
        return std::nullopt;
    std::int64_t number = 0;
    // The whole text must parse: from_chars accepts no leading plus and no spaces, so "12a" and
    // "+5" are refused. A number outside [low, high] is refused as well. The callers trim the text
    // first.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

// Bounds follow the column's declared type, so 40000 is refused for a SmallInt (maximum 32767).
// Any other type gets the full 64-bit range.
std::pair<std::int64_t, std::int64_t> integerRange(db::ColumnType type) {
    switch (type) {
    case db::ColumnType::SmallInt:
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    case db::ColumnType::Integer:
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    default:
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

} // namespace

TableRelationship::TableRelationship(db::EditableTable table,
                                     std::vector<RelationshipColumn> columns)
    : table_(std::move(table)), columns_(std::move(columns)) {
    bool court = false;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::size_t index = table_.columnIndex(columns_[i].name);
        tableColumns_.push_back(index);
        // The grid and the table must agree on which columns can be edited, so setText never
        // writes a column the table treats as read-only.
        if (columns_[i].editable != table_.isEditable(index))
            throw std::logic_error("relationship column out of step with its table: " +
                                   columns_[i].name);
        // Only the first editable column becomes the court column; any later editable one stays an
        // ordinary editable column.
        if (columns_[i].editable && !court) {
            court = true;
            courtColumn_ = i;
        }
    }
    if (!court)
        throw std::logic_error("relationship without a court-code column");
}

std::string TableRelationship::text(std::size_t row, std::size_t column) const {
    // at() throws for a column index past the shown ones.
    return valueText(table_.value(row, tableColumns_.at(column)));
}

std::string TableRelationship::cellText(std::size_t row, std::size_t column) const {
    std::string value = text(row, column);
    // When every character is a space, find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the whole value is erased.
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

CellState TableRelationship::state(std::size_t, std::size_t) const {
    return CellState::Plain;
}

bool TableRelationship::setText(std::size_t row, std::size_t column, const std::string& text) {
    // These cases are refused before anything changes: a row or column out of range, or a
    // read-only column.
    if (column >= columns_.size() || !columns_[column].editable || row >= rowCount())
        return false;
    const std::size_t index = tableColumns_[column];
    const db::Column& meta = table_.columns()[index];
    db::CellValue value;
    if (isBlank(text)) {
        // A cleared cell is NULL, unless it was blank text already: then it is unchanged.
        const auto& original = table_.original(row, index);
        if (const auto* before = std::get_if<std::string>(&original); before && isBlank(*before))
            value = original;
    } else if (table_.kind(index) == db::CellKind::Text) {
        // The length is counted in code points, so a 10-character column takes ten accented
        // letters. A declared length of 0 sets no limit.
        if (meta.length > 0 && utf8::length(text) > meta.length)
            return false;
        value = text;
    } else if (table_.kind(index) == db::CellKind::Integer) {
        const auto [low, high] = integerRange(meta.type);
        const auto number = integerIn(trim(text), low, high);
        if (!number)
            return false;
        value = *number;
    } else if (table_.kind(index) == db::CellKind::Date) {
        const auto date = Date::parseBrazilian(trim(text));
        if (!date)
            return false;
        value = *date;
    } else {
        // Other cell kinds cannot be set from text here.
        return false;
    }
    table_.set(row, index, std::move(value));
    return true;
}

bool TableRelationship::isChanged(std::size_t row) const {
    // Only the Changed state counts; every other row state reports false.
    return table_.rowState(row) == db::EditState::Changed;
}

RelationshipSave TableRelationship::save(db::Connection& connection) {
    return RelationshipSave{table_.save(connection), {}};
}

std::string TableRelationship::description(std::size_t) const {
    return {};
}

std::string TableRelationship::rowName(std::size_t row) const {
    std::string name = cellText(row, 0);
    // The second column is added only when it is not the court code and not empty, which gives
    // something like "101 - Tesouro".
    if (columns_.size() > 1 && courtColumn_ != 1) {
        const std::string second = cellText(row, 1);
        if (!second.empty())
            name += " - " + second;
    }
    return name;
}

} // namespace tcerj::relations
