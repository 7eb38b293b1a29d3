// The shape every code-relationship form shares below the window: a list of local rows, one
// or more editable court-code columns, a state per cell that the window turns into colours,
// and a save that writes only what the user changed. The desktop program adapts any of them
// into one table model; the command line uses them directly.
#pragma once

#include "db/editable_table.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::relations {

// What a cell shows, as the forms colour it. The window owns the colours; the core decides.
enum class CellState {
    Plain,        // nothing to point out
    LockedRow,    // a row that takes no court code (a local synthetic account): read-only
    Missing,      // no court code yet
    Unknown,      // a code the court's table of the year does not have
    SyntheticCode // a court code that exists but does not take postings
};

struct RelationshipColumn {
    std::string name;  // the database or working-copy field
    std::string title; // the grid's caption
    bool editable = false;
};

// The outcome of a save, for the window and the command line alike.
struct RelationshipSave {
    db::SaveResult result;
    // Edited rows the save leaves out by rule (a code the court's table does not have, an
    // emptied code): they stay as typed, pending, and are not failures of the transaction.
    std::vector<std::size_t> keptOut;
    // One Portuguese line: what was written, or why nothing was. Never a success text when
    // the transaction was rolled back.
    std::string summary() const;
    bool ok() const { return result.committed || (!result.error && result.failures.empty()); }
};

class CodeRelationship {
public:
    virtual ~CodeRelationship() = default;

    virtual const std::vector<RelationshipColumn>& columns() const = 0;
    virtual std::size_t rowCount() const = 0;
    virtual std::string text(std::size_t row, std::size_t column) const = 0;
    virtual CellState state(std::size_t row, std::size_t column) const = 0;
    // False when the cell may not take a value (a read-only column, a locked row) or the text
    // is not one the column can hold; the row is then unchanged.
    virtual bool setText(std::size_t row, std::size_t column, const std::string& text) = 0;
    virtual bool isChanged(std::size_t row) const = 0;
    virtual bool hasChanges() const = 0;
    virtual void discard() = 0;
    virtual RelationshipSave save(db::Connection& connection) = 0;
    // The text of the panel under the grid for a row ("" when there is nothing to show).
    virtual std::string description(std::size_t row) const = 0;

    // The row as the user knows it, to name it in a failure: its first column by default.
    virtual std::string rowName(std::size_t row) const { return text(row, 0); }
    // One line per row a save could not write ("0100 - RECURSOS ORDINÁRIOS: alterada ou
    // excluída em outra estação de trabalho"), then the failure of the save as a whole.
    std::vector<std::string> failureLines(const RelationshipSave& save) const;
};

} // namespace tcerj::relations
