// An explicit transaction. It is its own guard: destroyed while still active, it rolls back,
// so a save interrupted by an exception leaves nothing half written.
#pragma once

#include "db/param.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tcerj::db {

namespace detail {
struct TransactionState;
}

class Connection;
class ResultSet;
class Statement;

class Transaction {
public:
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    ~Transaction();

    bool isActive() const;
    void commit();
    void rollback();

    // Prepares and runs one statement in this transaction; for statements that run per row,
    // prepare once with Connection::prepare instead.
    std::uint64_t execute(std::string_view sql, const Params& params = {});
    ResultSet query(std::string_view sql, const Params& params = {});

private:
    friend class Connection;
    friend class Statement;
    explicit Transaction(std::shared_ptr<detail::TransactionState> state);
    std::shared_ptr<detail::TransactionState> state_;
};

} // namespace tcerj::db
