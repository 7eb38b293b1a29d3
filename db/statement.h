// A statement prepared once and executed as many times as needed, in any transaction of its
// connection, with the values bound to its `?` placeholders.
#pragma once

#include "db/column.h"
#include "db/param.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tcerj::db {

namespace detail {
struct StatementState;
}

class ResultSet;
class Transaction;

class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    const std::string& sql() const;
    std::size_t paramCount() const;
    // The columns a query returns (empty for other statements).
    const std::vector<Column>& columns() const;
    // The engine's access plan, as its own tools print it (for profiling).
    std::string plan() const;

    // Answers the number of rows changed.
    std::uint64_t execute(Transaction& transaction, const Params& params = {});
    // A SELECT streams row by row; EXECUTE PROCEDURE and RETURNING give one row.
    ResultSet query(Transaction& transaction, const Params& params = {});

private:
    friend class Connection;
    friend class Transaction;
    explicit Statement(std::shared_ptr<detail::StatementState> state);
    std::shared_ptr<detail::StatementState> state_;
};

} // namespace tcerj::db
