// A SIGFIS file declared as data: its name, its layout, its query with bound values and
// what happens to each row (checks that log errors, then the record's values). One walk
// (writeSigfisFile) runs them all through the frame in the fixed order: begin the file,
// query, write or drop, close.
//
// Writers share one style: the query is a raw string literal that pastes into isql, with `?`
// for every value (bound in SqlQuery::params) and any filter built beforehand joined
// visibly; the row function reads the row as `row` (`row.text("X")`, `row.decimal("X")`,
// `row.date("X")`, `row.text("X").value_or("")` for a plain string) and sets values without
// wrapping them (`record.set("UNIDADE", frame.unitCode())`).
#pragma once

#include "sigfis/frame.h"

#include <functional>
#include <optional>

namespace tcerj::sigfis {

struct SigfisFile {
    const FileLayout* layout = nullptr;
    // The query of the month; the frame's state gives the entity, the period and the options.
    std::function<SqlQuery(WriterContext&)> query;
    // Called once before the rows, when there are rows (e.g. to load a parameter table).
    std::function<void(WriterContext&)> prepare;
    // Checks the current row (logging what fails) and sets the fields the walk did not fill:
    // before it runs, every field already holds its column (see ColumnCopy), so it sets only
    // the fields computed or taken from elsewhere. False skips the row.
    std::function<bool(WriterContext&, db::ResultSet&, Record&)> row;
    // Told (the run goes on) when the month has no rows, before the file is dropped.
    std::optional<UserMessage> whenEmpty = std::nullopt;
    // Checks over the month that no row of the query shows (what the rows leave out and why),
    // run once when the file begins; they only log.
    std::function<void(WriterContext&)> monthChecks = nullptr;
};

void writeSigfisFile(WriterContext& frame, const SigfisFile& file);

// A file the system always leaves empty: it begins and is dropped.
void writeEmptyFile(WriterContext& frame, std::string_view fileName);

} // namespace tcerj::sigfis
