// A code relationship kept in one database table: the rows loaded for editing, some columns
// shown, one of them the court code the user types. Saves go through EditableTable, so only
// the changed rows are written, each on condition that nobody changed it meanwhile, in one
// transaction that is rolled back at once when any row fails.
#pragma once

#include "db/editable_table.h"
#include "relations/code_relationship.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tcerj::relations {

class TableRelationship : public CodeRelationship {
public:
    const std::vector<RelationshipColumn>& columns() const override { return columns_; }
    std::size_t rowCount() const override { return table_.rowCount(); }
    std::string text(std::size_t row, std::size_t column) const override;
    CellState state(std::size_t row, std::size_t column) const override;
    // Blank text clears the code. A text column refuses a text longer than the column; an
    // integer column refuses anything but an integer it can hold; a date column anything but
    // a date dd/mm/yyyy.
    bool setText(std::size_t row, std::size_t column, const std::string& text) override;
    bool isChanged(std::size_t row) const override;
    bool hasChanges() const override { return table_.hasChanges(); }
    void discard() override { table_.discard(); }
    RelationshipSave save(db::Connection& connection) override;
    std::string description(std::size_t row) const override;

    // Its code and its name.
    std::string rowName(std::size_t row) const override;

    // The column of the court code.
    std::size_t courtColumn() const { return courtColumn_; }

protected:
    // `columns` name query columns of the table; the first editable one is the court code,
    // any other editable one a flag kept beside it.
    TableRelationship(db::EditableTable table, std::vector<RelationshipColumn> columns);

    const db::EditableTable& table() const { return table_; }
    // The column's text without its trailing blanks, "" for NULL.
    std::string cellText(std::size_t row, std::size_t column) const;

private:
    db::EditableTable table_;
    std::vector<RelationshipColumn> columns_;
    std::vector<std::size_t> tableColumns_; // per shown column, its column in table_
    std::size_t courtColumn_ = 0;
};

} // namespace tcerj::relations
