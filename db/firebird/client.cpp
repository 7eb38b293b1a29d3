/*
 * Provides the client entry point, error conversion and the lifetimes of connections and
 * transactions. master() prepares the embedded engine before loading the Firebird interface, and
 * every Status and util() call goes through it. Failures arrive as FbException, and toDbError
 * turns them into DbError. A Session lists its open TransactionState objects by raw pointer. Each
 * transaction removes itself through forget when it ends, and close rolls back whatever remains
 * before detaching.
 */
#include "db/firebird/client.h"

#include "common/cp1252.h"
#include "common/utf8.h"
#include "db/embedded_engine.h"

#include <algorithm>

namespace tcerj::db::detail {

using namespace Firebird;

// Fails the build if the gds constants stop matching the client library's codes.
static_assert(gds::arithExcept == isc_arith_except && gds::convertError == isc_convert_error &&
              gds::deadlock == isc_deadlock && gds::ioError == isc_io_error &&
              gds::lockConflict == isc_lock_conflict && gds::notValid == isc_not_valid &&
              gds::noDup == isc_no_dup && gds::updateConflict == isc_update_conflict &&
              gds::foreignKey == isc_foreign_key && gds::login == isc_login &&
              gds::shutdown == isc_shutdown && gds::checkConstraint == isc_check_constraint &&
              gds::dsqlError == isc_dsql_error && gds::dsqlFieldErr == isc_dsql_field_err &&
              gds::dsqlRelationErr == isc_dsql_relation_err &&
              gds::uniqueKeyViolation == isc_unique_key_violation &&
              gds::networkError == isc_network_error && gds::netReadErr == isc_net_read_err &&
              gds::netWriteErr == isc_net_write_err &&
              gds::lostDbConnection == isc_lost_db_connection &&
              gds::attShutdown == isc_att_shutdown &&
              gds::stringTruncation == isc_string_truncation);

IMaster* master() {
    // The engine's configuration is read on its first use: the shared mode is set before.
    static IMaster* const instance = (prepareEmbeddedEngine(), fb_get_master_interface());
    return instance;
}

IUtil* util() {
    return master()->getUtilInterface();
}

std::string toDbText(std::string_view utf8) {
    return cp1252::fromUtf8(utf8);
}

std::string fromDbText(std::string_view bytes) {
    return cp1252::toUtf8(bytes);
}

namespace {

// Messages and metadata names may come as UTF-8 or in the connection's code page.
std::string fromDbMessage(std::string_view bytes) {
    // Valid UTF-8 passes unchanged; anything else is read as Windows-1252.
    return utf8::isValid(bytes) ? std::string(bytes) : cp1252::toUtf8(bytes);
}

std::vector<std::intptr_t> errorCodes(const std::intptr_t* v) {
    std::vector<std::intptr_t> codes;
    // Each status vector entry is a kind followed by one value, or by two for a counted string,
    // and only gds codes are kept. For example, {isc_arg_gds, uniqueKeyViolation, isc_arg_string,
    // text, isc_arg_end} yields just uniqueKeyViolation.
    while (*v != isc_arg_end) {
        const std::intptr_t kind = *v++;
        if (kind == isc_arg_gds)
            codes.push_back(*v);
        v += kind == isc_arg_cstring ? 2 : 1;
    }
    return codes;
}

} // namespace

DbError toDbError(const FbException& e, const std::string& context) {
    IStatus* status = e.getStatus();
    std::string text(4096, '\0');
    const unsigned n =
        util()->formatStatus(text.data(), static_cast<unsigned>(text.size()), status);
    // n is taken as the written length and capped at the buffer size. Trailing newlines and NULs
    // are then trimmed.
    text.resize(std::min<std::size_t>(n, text.size()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    text = fromDbMessage(text);

    const std::intptr_t* errors = status->getErrors();
    char state[6] = {};
    fb_sqlstate(state, errors);
    const std::string what = context.empty() ? text : context + "\n" + text;
    return DbError(what, text, isc_sqlcode(errors), errorCodes(errors), state);
}

Session::~Session() {
    try {
        close();
    } catch (...) {
    }
}

void Session::close() {
    // Iterates over a copy because rollback and forget erase entries from open.
    for (TransactionState* t : std::vector<TransactionState*>(open)) {
        try {
            t->rollback();
        } catch (...) {
            // A transaction that cannot be rolled back is dropped locally, so the loop still
            // finishes.
            t->forget();
        }
    }
    if (attachment) {
        IAttachment* a = attachment;
        // The pointer is cleared before detaching, so att() reports a closed connection whatever
        // detach does. A failed detach still releases the interface.
        attachment = nullptr;
        try {
            Status st;
            a->detach(st.get());
        } catch (const FbException&) {
            a->release();
        }
    }
    if (provider) {
        provider->release();
        provider = nullptr;
    }
}

IAttachment* Session::att() const {
    if (!attachment)
        throw layerError("A conexão com o banco de dados está fechada.");
    return attachment;
}

TransactionState::~TransactionState() {
    try {
        rollback();
    } catch (...) {
        forget();
    }
}

ITransaction* TransactionState::tra() const {
    if (!transaction)
        throw layerError("A transação já foi encerrada.");
    // Also throws when the connection has been closed.
    session->att();
    return transaction;
}

void TransactionState::commit() {
    Status st;
    try {
        tra()->commit(st.get()); // releases the interface on success
    } catch (const FbException& e) {
        throw toDbError(e);
    }
    // This runs only after a successful commit. On failure the transaction stays open and
    // registered, so a rollback is still possible.
    transaction = nullptr;
    forget();
}

void TransactionState::rollback() {
    // Ending an already finished transaction does nothing, which lets the destructor call this
    // unconditionally.
    if (!transaction)
        return;
    Status st;
    try {
        tra()->rollback(st.get());
    } catch (const FbException& e) {
        throw toDbError(e);
    }
    transaction = nullptr;
    forget();
}

// Drops the transaction without asking the database (it is gone or unreachable).
void TransactionState::forget() {
    if (transaction) {
        transaction->release();
        transaction = nullptr;
    }
    auto& list = session->open;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::shared_ptr<TransactionState> startTransaction(const std::shared_ptr<Session>& session,
                                                   bool readOnly) {
    // Read committed with record versions, waiting on lock conflicts; only the read or write flag
    // varies.
    const unsigned char tpb[] = {
        isc_tpb_version3, static_cast<unsigned char>(readOnly ? isc_tpb_read : isc_tpb_write),
        isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    auto state = std::make_shared<TransactionState>();
    state->session = session;
    Status st;
    try {
        state->transaction = session->att()->startTransaction(st.get(), sizeof tpb, tpb);
    } catch (const FbException& e) {
        throw toDbError(e);
    }
    // The transaction is registered only after its start succeeded, so close never sees a
    // half-made one.
    session->open.push_back(state.get());
    return state;
}

} // namespace tcerj::db::detail
