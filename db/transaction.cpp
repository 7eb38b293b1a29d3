/*
 * Wraps a shared TransactionState in a movable handle that rolls back whatever it still holds when
 * it is overwritten or destroyed. commit and rollback are passed on to the state. execute and
 * query prepare a fresh statement on the state's session for each call.
 */
#include "db/transaction.h"

#include "db/firebird/client.h"
#include "db/result_set.h"

namespace tcerj::db {

Transaction::Transaction(std::shared_ptr<detail::TransactionState> state)
    : state_(std::move(state)) {}
Transaction::Transaction(Transaction&&) noexcept = default;
// The held transaction is rolled back before the other's is taken. If the rollback throws,
// forget() drops the state, so the assignment can stay noexcept.
Transaction& Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        if (state_) {
            try {
                state_->rollback();
            } catch (...) {
                state_->forget();
            }
        }
        state_ = std::move(other.state_);
    }
    return *this;
}

Transaction::~Transaction() {
    if (!state_)
        return;
    try {
        state_->rollback();
    } catch (...) {
        state_->forget();
    }
}

bool Transaction::isActive() const {
    // Active needs a state, an engine transaction and a still-open attachment.
    return state_ && state_->transaction && state_->session->attachment;
}

void Transaction::commit() {
    if (!state_)
        throw layerError("A transação já foi encerrada.");
    state_->commit();
}

void Transaction::rollback() {
    // Rollback on a handle with no state does nothing, while commit throws.
    if (state_)
        state_->rollback();
}

std::uint64_t Transaction::execute(std::string_view sql, const Params& params) {
    if (!state_)
        throw layerError("A transação já foi encerrada.");
    auto statement = detail::prepareStatement(state_->session, state_->tra(), sql);
    return detail::executeStatement(*statement, *state_, params);
}

ResultSet Transaction::query(std::string_view sql, const Params& params) {
    if (!state_)
        throw layerError("A transação já foi encerrada.");
    auto statement = detail::prepareStatement(state_->session, state_->tra(), sql);
    return ResultSet(detail::openQuery(statement, state_, params));
}

} // namespace tcerj::db
