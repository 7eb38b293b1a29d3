// Rows of one table loaded for editing in a form: every cell keeps the value read from the
// database and the value the user gave it, and a save writes only the rows the user changed.
//
// Several workstations edit the same tables. Each UPDATE is conditioned on the original value
// of every editable column of its row, so a row another workstation changed since it was
// loaded updates nothing and is reported instead of being overwritten. A save is all or
// nothing: one transaction, rolled back at once when any row fails (no locks left held), and
// the edits then stay pending so the user can retry or discard them.
#pragma once

#include "common/date.h"
#include "common/decimal.h"
#include "db/column.h"
#include "db/param.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tcerj::db {

class Connection;

// A cell: NULL, text, integer, exact number, date, timestamp or boolean. Each column keeps
// one kind, chosen by its database type (NUMERIC and DECIMAL are exact, never floating).
// Timestamps hold milliseconds: an editable TIMESTAMP column must not store finer fractions,
// or its rows would never match their originals.
using CellValue =
    std::variant<std::monostate, std::string, std::int64_t, Decimal, Date, DateTime, bool>;

enum class CellKind { Text, Integer, Exact, Date, DateTime, Boolean };

// What the save writes to and how it finds each row. The names are the program's own
// constants (they enter the UPDATE text); the query must return each of them as a column of
// that name (its alias).
struct EditableTableTarget {
    std::string table;
    std::vector<std::string> keyColumns;
    std::vector<std::string> editableColumns;
};

// Unchanged or changed; a model turns this into the cell's or the row's colour.
enum class EditState { Unchanged, Changed };

// Why a row was not written.
enum class SaveFailure {
    ChangedElsewhere, // another workstation changed or deleted the row since it was loaded
    Duplicate,        // a unique or primary key
    ForeignKey,
    Check,
    NotNull,
    Lock, // deadlock, lock conflict or lock time-out
    Other,
};

bool isConstraint(SaveFailure failure);

struct RowFailure {
    std::size_t row = 0;
    SaveFailure failure = SaveFailure::Other;
    std::string dbMessage; // the database's text; empty for ChangedElsewhere
};

struct SaveResult {
    bool committed = false;
    std::size_t rowsWritten = 0; // 0 unless committed
    std::vector<RowFailure> failures;
    // A failure of the save as a whole (connection lost, commit refused): the database's
    // text. Nothing was written then either.
    std::optional<std::string> error;
};

// One line for the form or the command line: "3 linhas gravadas.", "Nenhuma alteração
// gravada: 2 linhas com problema." Never a success text when nothing was committed.
std::string saveSummary(const SaveResult& result);
// Why one row failed, in Portuguese ("alterada em outra estação de trabalho"...).
std::string describeFailure(SaveFailure failure);

class EditableTable {
public:
    // Runs the query with its bound values and keeps every row. Throws DbError when the query
    // fails, lacks a column the target names, returns a column of a kind the table cannot hold,
    // or a row with a NULL key.
    static EditableTable load(Connection& connection, std::string_view sql, const Params& params,
                              EditableTableTarget target);

    const EditableTableTarget& target() const { return target_; }
    const std::vector<Column>& columns() const { return columns_; }
    std::size_t columnCount() const { return columns_.size(); }
    std::size_t rowCount() const { return rows_.size(); }
    std::optional<std::size_t> findColumn(std::string_view name) const;
    // Throws DbError when the query has no column of that name.
    std::size_t columnIndex(std::string_view name) const;
    CellKind kind(std::size_t column) const { return kinds_.at(column); }
    bool isEditable(std::size_t column) const { return editable_.at(column); }

    const CellValue& value(std::size_t row, std::size_t column) const;
    const CellValue& original(std::size_t row, std::size_t column) const;

    // Gives an editable cell a new value: NULL or a value of the column's kind (DbError
    // otherwise). Setting the original value back makes the cell unchanged again.
    void set(std::size_t row, std::size_t column, CellValue value);

    EditState cellState(std::size_t row, std::size_t column) const;
    EditState rowState(std::size_t row) const;
    bool hasChanges() const;
    std::vector<std::size_t> changedRows() const;
    // Every cell back to its original value.
    void discard();

    // Writes the changed rows in one transaction of that connection. On success the values
    // written become the originals; on any failure everything is rolled back and the edits
    // stay pending. Nothing changed: nothing is written and no transaction is started.
    SaveResult save(Connection& connection);

private:
    struct Cell {
        CellValue original;
        CellValue current;
    };

    EditableTable() = default;
    Cell& cell(std::size_t row, std::size_t column);
    const Cell& cell(std::size_t row, std::size_t column) const;

    EditableTableTarget target_;
    std::vector<Column> columns_;
    std::vector<CellKind> kinds_;
    std::vector<bool> editable_;
    std::vector<std::size_t> keyIndexes_;
    std::vector<std::size_t> editableIndexes_;
    std::vector<std::vector<Cell>> rows_;
};

} // namespace tcerj::db
