/*
 * Loads a query's rows as pairs of original and current values, tracks which editable cells
 * differ, and writes the differences back as conditioned UPDATEs. load validates the target's
 * names, maps them to query columns by alias and fixes one CellKind per column. set is the only
 * way a current value changes. save builds one UPDATE per distinct set of changed columns and
 * binds its parameters in the order the SQL text lists them. Database errors are sorted into
 * SaveFailure kinds for the per-row report, and the summary helpers turn a SaveResult into
 * Portuguese text.
 */
#include "db/editable_table.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace tcerj::db {

namespace {

// Not among the codes the rest of the program reacts to: a wait that ran out of time.
constexpr std::intptr_t kLockTimeout = 335544510;

// Compares byte by byte through toupper, so a query alias "Valor" matches the target name "VALOR".
// Names of different byte length never match.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Names enter the UPDATE text, so they must be plain identifiers even though they are the
// program's own constants.
void requireIdentifier(const std::string& name) {
    // A name must start with a letter and continue with letters, digits, '_' or '$'. "VL_TOTAL"
    // passes, while "1A", "A B" and the empty name throw.
    const bool plain =
        !name.empty() && std::isalpha(static_cast<unsigned char>(name.front())) &&
        std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
        });
    if (!plain)
        throw layerError("Nome inválido para atualização: \"" + name + "\".");
}

// Picks the kind a column's cells hold. nullopt makes load refuse the whole query.
std::optional<CellKind> kindOf(const Column& column) {
    switch (column.type) {
    case ColumnType::Char:
    case ColumnType::Varchar:
        return CellKind::Text;
    case ColumnType::Blob:
        return column.isTextBlob() ? std::optional(CellKind::Text) : std::nullopt;
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        // Decimals above 0 mark NUMERIC or DECIMAL, so those cells are read as Decimal. Only scale
        // 0 gives a plain Integer cell.
        return column.decimals > 0 ? CellKind::Exact : CellKind::Integer;
    case ColumnType::Float:
    case ColumnType::Double:
        return CellKind::Exact; // through the shortest exact decimal text, never as a double
    case ColumnType::Date:
        return CellKind::Date;
    case ColumnType::Timestamp:
        return CellKind::DateTime;
    case ColumnType::Boolean:
        return CellKind::Boolean;
    // Time, Other and non-text blobs have no kind.
    default:
        return std::nullopt;
    }
}

// An empty optional is a database NULL, stored as monostate.
template <typename T> CellValue orNull(const std::optional<T>& v) {
    if (!v)
        return {};
    return *v;
}

// kind and type come from load's per-column tables, so each column is read the same way on every
// row.
CellValue readCell(const ResultSet& rs, std::size_t i, CellKind kind, ColumnType type) {
    switch (kind) {
    case CellKind::Text:
        // CHAR pads with blanks; the database compares CHAR without them as well.
        return type == ColumnType::Char ? orNull(rs.textTrimmed(i)) : orNull(rs.text(i));
    case CellKind::Integer:
        return orNull(rs.integer(i));
    case CellKind::Exact:
        return orNull(rs.decimal(i));
    case CellKind::Date:
        return orNull(rs.date(i));
    case CellKind::DateTime:
        return orNull(rs.dateTime(i));
    case CellKind::Boolean:
        return orNull(rs.boolean(i));
    }
    return {};
}

// This checks only non-NULL values; set lets monostate through before it is called.
bool fits(const CellValue& value, CellKind kind) {
    switch (kind) {
    case CellKind::Text:
        return std::holds_alternative<std::string>(value);
    case CellKind::Integer:
        return std::holds_alternative<std::int64_t>(value);
    case CellKind::Exact:
        return std::holds_alternative<Decimal>(value);
    case CellKind::Date:
        return std::holds_alternative<Date>(value);
    case CellKind::DateTime:
        return std::holds_alternative<DateTime>(value);
    case CellKind::Boolean:
        return std::holds_alternative<bool>(value);
    }
    return false;
}

// monostate becomes a default-constructed Param. Every other alternative goes to the Param
// constructor for its own type.
Param toParam(const CellValue& value) {
    return std::visit(
        [](const auto& v) -> Param {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Param();
            else
                return Param(v);
        },
        value);
}

// The first matching code wins, in this order, so an error carrying several codes lands in the
// earliest category. Anything unmatched becomes Other.
SaveFailure classify(const DbError& e) {
    if (e.hasGdsCode(gds::foreignKey))
        return SaveFailure::ForeignKey;
    if (isKeyViolation(e))
        return SaveFailure::Duplicate;
    if (e.hasGdsCode(gds::checkConstraint))
        return SaveFailure::Check;
    if (e.hasGdsCode(gds::notValid))
        return SaveFailure::NotNull;
    if (e.hasGdsCode(gds::deadlock) || e.hasGdsCode(gds::lockConflict) ||
        e.hasGdsCode(gds::updateConflict) || e.hasGdsCode(kLockTimeout))
        return SaveFailure::Lock;
    return SaveFailure::Other;
}

// After these the connection is gone: the other rows cannot be tried.
bool connectionLost(const DbError& e) {
    // The save loop breaks on these codes so that the remaining rows are not each tried against a
    // lost connection.
    for (auto code : {gds::networkError, gds::netReadErr, gds::netWriteErr, gds::lostDbConnection,
                      gds::shutdown, gds::attShutdown})
        if (e.hasGdsCode(code))
            return true;
    return false;
}

// The singular text is used only for exactly 1. rowsText(2, ...) gives "2 linhas ...", and 0 also
// takes the plural.
std::string rowsText(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
}

} // namespace

// These four kinds come from the data itself, as opposed to ChangedElsewhere, Lock and Other.
bool isConstraint(SaveFailure failure) {
    return failure == SaveFailure::Duplicate || failure == SaveFailure::ForeignKey ||
           failure == SaveFailure::Check || failure == SaveFailure::NotNull;
}

// Other, and any value outside the listed cases, falls through to the generic text.
std::string describeFailure(SaveFailure failure) {
    switch (failure) {
    case SaveFailure::ChangedElsewhere:
        return "alterada ou excluída em outra estação de trabalho";
    case SaveFailure::Duplicate:
        return "valor já existente (chave única)";
    case SaveFailure::ForeignKey:
        return "referência a registro inexistente ou em uso";
    case SaveFailure::Check:
        return "valor não permitido pelo banco de dados";
    case SaveFailure::NotNull:
        return "campo obrigatório sem valor";
    case SaveFailure::Lock:
        return "registro bloqueado por outra estação de trabalho";
    case SaveFailure::Other:
        break;
    }
    return "erro do banco de dados";
}

std::string saveSummary(const SaveResult& result) {
    // When nothing was committed, row failures take precedence. Otherwise the save failed as a
    // whole and its text is in SaveResult::error.
    if (!result.committed) {
        if (!result.failures.empty())
            return "Nenhuma alteração gravada: " + rowsText(result.failures.size(),
                                                            " linha com problema.",
                                                            " linhas com problema.");
        return "Nenhuma alteração gravada: falha no banco de dados.";
    }
    // The save committed but had nothing changed to write; save reports this when no row differs.
    if (result.rowsWritten == 0)
        return "Nenhuma alteração a gravar.";
    return rowsText(result.rowsWritten, " linha gravada.", " linhas gravadas.");
}

EditableTable EditableTable::load(Connection& connection, std::string_view sql,
                                  const Params& params, EditableTableTarget target) {
    // Every name is checked before the query runs, because save later pastes these names into
    // UPDATE text.
    requireIdentifier(target.table);
    for (const auto& names : {target.keyColumns, target.editableColumns})
        for (const auto& name : names)
            requireIdentifier(name);
    // Without a key column, save's WHERE clause would have no key condition.
    if (target.keyColumns.empty())
        throw layerError("Tabela " + target.table + " sem colunas de chave para atualização.");

    EditableTable table;
    auto rs = connection.query(sql, params);
    table.columns_ = rs.columns();
    // editable_ is indexed by query column. editableIndexes_[j] stays parallel to
    // target.editableColumns[j], and save relies on that when it writes column names into the SQL.
    table.editable_.assign(table.columns_.size(), false);
    for (const auto& name : target.keyColumns)
        table.keyIndexes_.push_back(table.columnIndex(name));
    for (const auto& name : target.editableColumns) {
        const std::size_t i = table.columnIndex(name);
        table.editableIndexes_.push_back(i);
        table.editable_[i] = true;
    }
    // Every column needs a kind, editable or not, so one unsupported column anywhere fails the
    // load.
    for (const auto& column : table.columns_) {
        const auto kind = kindOf(column);
        if (!kind)
            throw layerError("Coluna \"" + column.alias + "\" de tipo não editável.");
        table.kinds_.push_back(*kind);
    }
    // target is moved only here, because the loops above still read it.
    table.target_ = std::move(target);

    while (rs.next()) {
        std::vector<Cell> row;
        row.reserve(table.columns_.size());
        for (std::size_t i = 0; i < table.columns_.size(); ++i) {
            CellValue v = readCell(rs, i, table.kinds_[i], table.columns_[i].type);
            // Both halves start equal, so a freshly loaded row is unchanged.
            row.push_back({v, v});
        }
        // A NULL key could never match save's WHERE clause, which compares keys with '='.
        for (std::size_t k : table.keyIndexes_)
            if (std::holds_alternative<std::monostate>(row[k].original))
                throw layerError("Chave nula na coluna \"" + table.columns_[k].alias + "\".");
        table.rows_.push_back(std::move(row));
    }
    return table;
}

std::optional<std::size_t> EditableTable::findColumn(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (sameName(columns_[i].alias, name))
            return i;
    return std::nullopt;
}

// This is the same lookup as findColumn, except that a missing name is an error.
std::size_t EditableTable::columnIndex(std::string_view name) const {
    if (const auto i = findColumn(name))
        return *i;
    throw layerError("Coluna \"" + std::string(name) + "\" não encontrada na consulta.");
}

// at() bounds-checks both indexes and throws std::out_of_range rather than DbError.
EditableTable::Cell& EditableTable::cell(std::size_t row, std::size_t column) {
    return rows_.at(row).at(column);
}

const EditableTable::Cell& EditableTable::cell(std::size_t row, std::size_t column) const {
    return rows_.at(row).at(column);
}

const CellValue& EditableTable::value(std::size_t row, std::size_t column) const {
    return cell(row, column).current;
}

const CellValue& EditableTable::original(std::size_t row, std::size_t column) const {
    return cell(row, column).original;
}

// cell() runs first, so a bad row or column index fails before editable_ is read.
void EditableTable::set(std::size_t row, std::size_t column, CellValue value) {
    Cell& c = cell(row, column);
    if (!editable_[column])
        throw layerError("Coluna \"" + columns_[column].alias + "\" não é editável.");
    // An integer given to an exact column is widened: set(r, c, std::int64_t{5}) stores
    // Decimal(5), so callers need not build a Decimal for whole numbers.
    if (kinds_[column] == CellKind::Exact)
        if (const auto* i = std::get_if<std::int64_t>(&value))
            value = Decimal(*i);
    if (!std::holds_alternative<std::monostate>(value) && !fits(value, kinds_[column]))
        throw layerError("Valor de tipo errado para a coluna \"" + columns_[column].alias + "\".");
    c.current = std::move(value);
}

EditState EditableTable::cellState(std::size_t row, std::size_t column) const {
    const Cell& c = cell(row, column);
    // The whole variant is compared, so a cell set back to its original value counts as unchanged
    // again.
    return c.current == c.original ? EditState::Unchanged : EditState::Changed;
}

EditState EditableTable::rowState(std::size_t row) const {
    // Only editable columns are examined; set refuses the others, so they can never differ.
    for (std::size_t i : editableIndexes_)
        if (cellState(row, i) == EditState::Changed)
            return EditState::Changed;
    return EditState::Unchanged;
}

bool EditableTable::hasChanges() const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rowState(r) == EditState::Changed)
            return true;
    return false;
}

std::vector<std::size_t> EditableTable::changedRows() const {
    std::vector<std::size_t> changed;
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rowState(r) == EditState::Changed)
            changed.push_back(r);
    return changed;
}

void EditableTable::discard() {
    for (auto& row : rows_)
        for (auto& c : row)
            c.current = c.original;
}

// With no changed rows, save returns early, starts no transaction and reports success with zero
// rows written.
SaveResult EditableTable::save(Connection& connection) {
    SaveResult result;
    const std::vector<std::size_t> changed = changedRows();
    if (changed.empty()) {
        result.committed = true;
        return result;
    }

    // One statement per set of changed columns, prepared once.
    std::map<std::vector<bool>, Statement> statements;
    // Statements are keyed by which editable columns changed, so rows that change the same columns
    // reuse one prepared statement. For example, with key ID, editable A and B, and only B
    // changed, the text is: UPDATE T SET B = ? WHERE ID = ? AND A IS NOT DISTINCT FROM ? AND B IS
    // NOT DISTINCT FROM ?.
    auto statementFor = [&](const std::vector<bool>& set) -> Statement& {
        if (auto it = statements.find(set); it != statements.end())
            return it->second;
        std::string sql = "UPDATE " + target_.table + " SET ";
        bool first = true;
        for (std::size_t j = 0; j < editableIndexes_.size(); ++j)
            if (set[j]) {
                sql += (first ? "" : ", ") + target_.editableColumns[j] + " = ?";
                first = false;
            }
        sql += " WHERE ";
        first = true;
        for (const auto& key : target_.keyColumns) {
            sql += (first ? "" : " AND ") + key + " = ?";
            first = false;
        }
        // Every non-key editable column is conditioned on its original value, changed or not. IS
        // NOT DISTINCT FROM treats NULL as equal to NULL, where '=' would never match.
        for (std::size_t j = 0; j < editableIndexes_.size(); ++j)
            if (std::find(keyIndexes_.begin(), keyIndexes_.end(), editableIndexes_[j]) ==
                keyIndexes_.end())
                sql += " AND " + target_.editableColumns[j] + " IS NOT DISTINCT FROM ?";
        // The statement is prepared by the connection in its own short transaction, so it can run
        // in tx for every row that shares this set.
        return statements.emplace(set, connection.prepare(sql)).first->second;
    };

    try {
        Transaction tx = connection.begin();
        for (std::size_t r : changed) {
            // Parameters follow the SQL order exactly: new values of changed columns, then key
            // originals, then originals of non-key editable columns.
            std::vector<bool> set(editableIndexes_.size());
            Params params;
            for (std::size_t j = 0; j < editableIndexes_.size(); ++j) {
                const Cell& c = rows_[r][editableIndexes_[j]];
                set[j] = c.current != c.original;
                if (set[j])
                    params.push_back(toParam(c.current));
            }
            // Keys bind their original values, so a row whose key was edited is still found.
            for (std::size_t k : keyIndexes_)
                params.push_back(toParam(rows_[r][k].original));
            for (std::size_t i : editableIndexes_)
                if (std::find(keyIndexes_.begin(), keyIndexes_.end(), i) == keyIndexes_.end())
                    params.push_back(toParam(rows_[r][i].original));
            // The prepare happens outside the inner try. A prepare error therefore ends the whole
            // save through the outer catch instead of being recorded against this row.
            Statement& statement = statementFor(set);
            try {
                const std::uint64_t updated = statement.execute(tx, params);
                // Zero rows means the conditions no longer match, so the row was changed or
                // deleted elsewhere. More than one row means the key columns did not single out
                // one row.
                if (updated == 0)
                    result.failures.push_back({r, SaveFailure::ChangedElsewhere, {}});
                else if (updated > 1)
                    result.failures.push_back(
                        {r, SaveFailure::Other,
                         "A chave identifica " + std::to_string(updated) + " linhas."});
            } catch (const DbError& e) {
                // Errors are collected and the loop goes on, so one save reports every failing row
                // unless the connection is gone.
                result.failures.push_back({r, classify(e), e.dbMessage()});
                if (connectionLost(e))
                    break;
            }
        }
        // Any failure rolls back every row, including the ones that succeeded. The originals are
        // untouched, so the edits remain pending.
        if (!result.failures.empty()) {
            tx.rollback();
            return result;
        }
        tx.commit();
    } catch (const DbError& e) {
        // The transaction, if any, rolled back as it went out of scope.
        result.error = e.dbMessage().empty() ? std::string(e.what()) : e.dbMessage();
        // committed stays false here. Errors from begin, prepare, rollback or commit all land in
        // this catch.
        return result;
    }

    // Only now do the written values become originals, which turns these rows Unchanged.
    // rowsWritten counts the changed rows, each of which updated exactly one row.
    result.committed = true;
    result.rowsWritten = changed.size();
    for (std::size_t r : changed)
        for (auto& c : rows_[r])
            c.original = c.current;
    return result;
}

} // namespace tcerj::db
