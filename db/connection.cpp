/*
 * Attaches to or creates a Firebird database and hands out transactions, prepared statements and
 * one-shot executes and queries on that attachment. attach builds a single parameter block for
 * both opening and creating, and Connection only wraps the Session it returns. Every entry point
 * that starts work refuses once session_ is empty, and otherwise passes the same Session pointer
 * on to the detail functions. execute and query each run inside a transaction of their own, while
 * prepare borrows a short read-only one.
 */
#include "db/connection.h"

#include "db/firebird/client.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace tcerj::db {

using namespace Firebird;
using detail::Status;

namespace {

enum class Mode { Open, Create };

// Builds the database parameter block and then attaches or creates with it. Any FbException along
// the way is rethrown through toDbError with a message naming the database. On success the Session
// holds the provider and the attachment.
std::shared_ptr<detail::Session> attach(const ConnectionParams& params, Mode mode,
                                        const CreateOptions& options) {
    auto session = std::make_shared<detail::Session>();
    session->database = params.database;
    // The message is built before the try so the catch can attach it to every failure, whether
    // that failure comes from the builder or from the attach itself.
    const std::string context =
        (mode == Mode::Create ? "Não foi possível criar o banco de dados \""
                              : "Não foi possível abrir o banco de dados \"") +
        params.database + "\".";
    Status st;
    // dpb stays null until the builder exists, which tells the catch whether there is anything to
    // dispose.
    IXpbBuilder* dpb = nullptr;
    try {
        session->provider = detail::master()->getDispatcher();
        dpb = detail::util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0);
        // An empty user, password or role is left out of the block instead of being sent as an
        // empty string. Each value passes through toDbText, the WIN1252 conversion that matches
        // the character set declared below.
        if (!params.user.empty())
            dpb->insertString(st.get(), isc_dpb_user_name, detail::toDbText(params.user).c_str());
        if (!params.password.empty())
            dpb->insertString(st.get(), isc_dpb_password,
                              detail::toDbText(params.password).c_str());
        if (!params.role.empty())
            dpb->insertString(st.get(), isc_dpb_sql_role_name,
                              detail::toDbText(params.role).c_str());
        dpb->insertString(st.get(), isc_dpb_lc_ctype, "WIN1252");
        dpb->insertInt(st.get(), isc_dpb_sql_dialect, 3);
        const std::string path = detail::toDbText(params.database);
        // Only creation sets page size, default character set and forced writes; opening an
        // existing file passes none of them.
        if (mode == Mode::Create) {
            dpb->insertInt(st.get(), isc_dpb_page_size, options.pageSize);
            dpb->insertString(st.get(), isc_dpb_set_db_charset, "WIN1252");
            dpb->insertInt(st.get(), isc_dpb_force_write, options.forcedWrites ? 1 : 0);
            session->attachment = session->provider->createDatabase(
                st.get(), path.c_str(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
        } else {
            session->attachment = session->provider->attachDatabase(
                st.get(), path.c_str(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
        }
        // The builder is disposed on both paths: here after success, and in the catch after a
        // failure.
        dpb->dispose();
    } catch (const FbException& e) {
        if (dpb)
            dpb->dispose();
        throw detail::toDbError(e, context);
    }
    return session;
}

} // namespace

Connection::Connection(std::shared_ptr<detail::Session> session) : session_(std::move(session)) {}
Connection::Connection(Connection&&) noexcept = default;
// Self-assignment is skipped, because otherwise close would shut the very session being kept. The
// current session is closed before it is replaced. Its errors are swallowed because the operator
// is noexcept.
Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        try {
            close();
        } catch (...) {
        }
        session_ = std::move(other.session_);
    }
    return *this;
}
// The destructor closes the same way as assignment; no exception may leave a destructor.
Connection::~Connection() {
    try {
        close();
    } catch (...) {
    }
}

Connection Connection::open(const ConnectionParams& params) {
    return Connection(attach(params, Mode::Open, {}));
}

Connection Connection::create(const ConnectionParams& params, const CreateOptions& options) {
    return Connection(attach(params, Mode::Create, options));
}

bool Connection::isOpen() const {
    return session_ && session_->attachment;
}

void Connection::close() {
    if (session_)
        session_->close();
}

const std::string& Connection::database() const {
    // The static empty string lets a moved-from connection return a valid reference.
    static const std::string none;
    return session_ ? session_->database : none;
}

Transaction Connection::begin(TransactionMode mode) {
    if (!session_)
        throw layerError("A conexão com o banco de dados está fechada.");
    // The bool passed on means read-only, and it is true only for TransactionMode::ReadOnly.
    return Transaction(detail::startTransaction(session_, mode == TransactionMode::ReadOnly));
}

Statement Connection::prepare(std::string_view sql) {
    if (!session_)
        throw layerError("A conexão com o banco de dados está fechada.");
    // Preparing needs a transaction; the statement outlives it and runs in any other.
    auto transaction = detail::startTransaction(session_, true);
    Statement statement(detail::prepareStatement(session_, transaction->tra(), sql));
    // This transaction did nothing but the prepare, so it is committed right away.
    transaction->commit();
    return statement;
}

std::uint64_t Connection::execute(std::string_view sql, const Params& params) {
    // A throw from tx.execute skips the commit and leaves tx to its destructor. The row count is
    // returned only after the commit has succeeded.
    Transaction tx = begin();
    const std::uint64_t rows = tx.execute(sql, params);
    tx.commit();
    return rows;
}

ResultSet Connection::query(std::string_view sql, const Params& params) {
    if (!session_)
        throw layerError("A conexão com o banco de dados está fechada.");
    // false asks for a read-write transaction, unlike the read-only one that prepare uses.
    auto transaction = detail::startTransaction(session_, false);
    auto statement = detail::prepareStatement(session_, transaction->tra(), sql);
    auto cursor = detail::openQuery(statement, transaction, params);
    // The cursor takes the transaction over. The transaction therefore ends with the result set,
    // not when this function returns.
    cursor->ownsTransaction = true;
    return ResultSet(std::move(cursor));
}

} // namespace tcerj::db
