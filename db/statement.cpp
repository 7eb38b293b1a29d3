/*
 * Prepares Firebird statements, turns their metadata into the layer's own descriptions and runs
 * them in a transaction. prepareStatement fills a shared StatementState with the input and output
 * message layouts and a zeroed input buffer. executeStatement and openQuery bind the parameters
 * into that buffer and pass it to the engine, and both run again on an update conflict. openQuery
 * returns a CursorState that holds the statement and transaction state by shared pointer, so both
 * live as long as the cursor does. Firebird exceptions leave as the layer's own error through
 * toDbError.
 */
#include "db/statement.h"

#include "common/utf8.h"
#include "db/firebird/client.h"
#include "db/result_set.h"
#include "db/transaction.h"

#include <algorithm>
#include <cstring>

namespace tcerj::db {
namespace detail {

using namespace Firebird;

namespace {

ColumnType columnType(unsigned type) {
    switch (type) {
    case SQL_TEXT:
        return ColumnType::Char;
    case SQL_VARYING:
        return ColumnType::Varchar;
    case SQL_SHORT:
        return ColumnType::SmallInt;
    case SQL_LONG:
        return ColumnType::Integer;
    case SQL_INT64:
        return ColumnType::BigInt;
    case SQL_FLOAT:
        return ColumnType::Float;
    case SQL_DOUBLE:
    // SQL_D_FLOAT shares Double with SQL_DOUBLE; any type not listed falls to Other.
    case SQL_D_FLOAT:
        return ColumnType::Double;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BLOB:
        return ColumnType::Blob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    default:
        return ColumnType::Other;
    }
}

// Names in metadata may come as UTF-8 or in the connection's code page.
std::string metadataName(const char* name) {
    // A null name gives an empty string. Text that is already valid UTF-8 is kept, and anything
    // else is converted with fromDbText.
    const std::string s = name ? name : "";
    return utf8::isValid(s) ? s : fromDbText(s);
}

std::vector<Slot> slotsOf(IMessageMetadata* meta) {
    std::vector<Slot> slots;
    if (!meta)
        return slots;
    Status st;
    const unsigned n = meta->getCount(st.get());
    for (unsigned i = 0; i < n; ++i) {
        slots.push_back({meta->getType(st.get(), i), meta->getScale(st.get(), i),
                         meta->getLength(st.get(), i), meta->getSubType(st.get(), i),
                         meta->getCharSet(st.get(), i)});
    }
    return slots;
}

std::vector<Column> columnsOf(IMessageMetadata* meta) {
    std::vector<Column> columns;
    if (!meta)
        return columns;
    Status st;
    const unsigned n = meta->getCount(st.get());
    for (unsigned i = 0; i < n; ++i) {
        Column c;
        c.name = metadataName(meta->getField(st.get(), i));
        c.alias = metadataName(meta->getAlias(st.get(), i));
        c.relation = metadataName(meta->getRelation(st.get(), i));
        c.type = columnType(meta->getType(st.get(), i));
        // Firebird scales are zero or negative, so negating gives the digits after the point:
        // scale -2 becomes 2 decimals.
        c.decimals = -meta->getScale(st.get(), i);
        c.length = meta->getLength(st.get(), i);
        c.subType = meta->getSubType(st.get(), i);
        c.nullable = meta->isNullable(st.get(), i);
        columns.push_back(c);
    }
    return columns;
}

} // namespace

std::vector<Field> fieldsOf(IMessageMetadata* meta) {
    std::vector<Field> fields;
    if (!meta)
        return fields;
    Status st;
    const unsigned n = meta->getCount(st.get());
    for (unsigned i = 0; i < n; ++i) {
        Field f;
        f.type = meta->getType(st.get(), i);
        f.scale = meta->getScale(st.get(), i);
        f.length = meta->getLength(st.get(), i);
        f.subType = meta->getSubType(st.get(), i);
        // The offsets locate each value and its null indicator inside the message buffer whose
        // size getMessageLength reports.
        f.offset = meta->getOffset(st.get(), i);
        f.nullOffset = meta->getNullOffset(st.get(), i);
        fields.push_back(f);
    }
    return fields;
}

// inMeta and naturalMeta are released separately. prepareStatement adds a reference before making
// one alias the other, so each release balances one reference.
StatementState::~StatementState() {
    if (inMeta)
        inMeta->release();
    if (naturalMeta)
        naturalMeta->release();
    if (outMeta)
        outMeta->release();
    if (!statement)
        return;
    // free() is tried only while the attachment is alive. Without it, or when free() throws, only
    // the local interface is released.
    if (session->attachment) {
        try {
            Status st;
            statement->free(st.get()); // releases the interface on success
            return;
        } catch (const FbException&) {
        }
    }
    statement->release();
}

IStatement* StatementState::stmt() const {
    session->att();
    return statement;
}

std::shared_ptr<StatementState> prepareStatement(const std::shared_ptr<Session>& session,
                                                 ITransaction* tra, std::string_view sql) {
    auto state = std::make_shared<StatementState>();
    state->session = session;
    state->sql = std::string(sql);
    Status st;
    try {
        // The SQL goes through toDbText and is prepared in dialect 3, with the metadata fetched at
        // prepare time.
        const std::string text = toDbText(sql);
        state->statement = session->att()->prepare(st.get(), tra, 0, text.c_str(), 3,
                                                   IStatement::PREPARE_PREFETCH_METADATA);
        state->flags = state->statement->getFlags(st.get());
        state->naturalMeta = state->statement->getInputMetadata(st.get());
        state->natural = slotsOf(state->naturalMeta);
        // sent starts as a copy of the declared slots, and inMeta starts as the same object as
        // naturalMeta, hence the extra reference.
        state->sent = state->natural;
        state->naturalMeta->addRef();
        state->inMeta = state->naturalMeta;
        state->inFields = fieldsOf(state->inMeta);
        // The input buffer is zero-filled to the full message length before any bind.
        state->inBuffer.assign(state->inMeta->getMessageLength(st.get()), 0);
        state->outMeta = state->statement->getOutputMetadata(st.get());
        state->outFields = fieldsOf(state->outMeta);
        state->columns = columnsOf(state->outMeta);
    } catch (const FbException& e) {
        // The partly filled state is freed by its own destructor as the shared pointer goes out of
        // scope.
        throw toDbError(e);
    }
    return state;
}

namespace {

// Firebird 3 in read committed reports an update conflict once the transaction it waited for
// commits. The statement's own changes are undone by then, and run again it sees the committed
// row, so a writer that waited goes on instead of failing (what Firebird 4 does by itself).
constexpr int kConflictRestarts = 10;

bool isUpdateConflict(const FbException& e) {
    // The status vector is a list of kind and value entries ended by isc_arg_end. A cstring entry
    // carries two values, length and pointer, so the walk steps two past it and one past any
    // other.
    for (const std::intptr_t* v = e.getStatus()->getErrors(); *v != isc_arg_end;) {
        const std::intptr_t kind = *v++;
        if (kind == isc_arg_gds && *v == isc_update_conflict)
            return true;
        v += kind == isc_arg_cstring ? 2 : 1;
    }
    return false;
}

unsigned messageLength(IMessageMetadata* meta) {
    try {
        Status st;
        return meta->getMessageLength(st.get());
    } catch (const FbException& e) {
        throw toDbError(e);
    }
}

// Runs `once` again while it fails with an update conflict.
template <typename F> auto restartingOnConflict(F once) {
    // attempt counts from 0 and the throw comes once it reaches kConflictRestarts, so the call
    // runs at most 11 times. Any other FbException is converted at its first failure; exceptions
    // of other types pass through unchanged.
    for (int attempt = 0;; ++attempt) {
        try {
            return once();
        } catch (const FbException& e) {
            if (attempt >= kConflictRestarts || !isUpdateConflict(e))
                throw toDbError(e);
        }
    }
}

} // namespace

std::uint64_t executeStatement(StatementState& statement, TransactionState& transaction,
                               const Params& params) {
    // bind runs inside the retried lambda, so every attempt fills the input buffer again for the
    // transaction handle it executes with.
    return restartingOnConflict([&] {
        Status st;
        ITransaction* tra = transaction.tra();
        statement.bind(params, tra);
        // An output buffer is allocated only when the statement has output fields; its single row
        // is not kept here.
        std::vector<unsigned char> out(
            statement.outFields.empty() ? 0 : messageLength(statement.outMeta));
        statement.stmt()->execute(st.get(), tra, statement.inMeta, statement.inBuffer.data(),
                                  out.empty() ? nullptr : statement.outMeta,
                                  out.empty() ? nullptr : out.data());
        return statement.statement->getAffectedRecords(st.get());
    });
}

std::shared_ptr<CursorState> openQuery(const std::shared_ptr<StatementState>& statement,
                                       const std::shared_ptr<TransactionState>& transaction,
                                       const Params& params) {
    auto cursor = std::make_shared<CursorState>();
    cursor->statement = statement;
    cursor->transaction = transaction;
    // Statements with no outputs or no cursor run at once. A statement that gives one row leaves
    // it in cursor->buffer.
    if (statement->outFields.empty() || !(statement->flags & IStatement::FLAG_HAS_CURSOR)) {
        // No rows to stream: run it now, keeping the single row when there is one.
        if (!statement->outFields.empty())
            cursor->buffer.assign(messageLength(statement->outMeta), 0);
        restartingOnConflict([&] {
            Status st;
            ITransaction* tra = transaction->tra();
            statement->bind(params, tra);
            const bool row = !cursor->buffer.empty();
            statement->stmt()->execute(st.get(), tra, statement->inMeta, statement->inBuffer.data(),
                                       row ? statement->outMeta : nullptr,
                                       row ? cursor->buffer.data() : nullptr);
            return 0;
        });
        // With no output fields there is no ready row, so the cursor starts finished.
        cursor->singleton = !cursor->buffer.empty();
        cursor->finished = cursor->buffer.empty();
        return cursor;
    }
    // Opening a real cursor is not retried on a conflict; its errors are converted at once.
    Status st;
    try {
        ITransaction* tra = transaction->tra();
        statement->bind(params, tra);
        cursor->buffer.assign(messageLength(statement->outMeta), 0);
        cursor->cursor = statement->stmt()->openCursor(
            st.get(), tra, statement->inMeta, statement->inBuffer.data(), statement->outMeta, 0);
    } catch (const FbException& e) {
        throw toDbError(e);
    }
    return cursor;
}

} // namespace detail

Statement::Statement(std::shared_ptr<detail::StatementState> state) : state_(std::move(state)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

const std::string& Statement::sql() const {
    return state_->sql;
}
std::size_t Statement::paramCount() const {
    return state_->natural.size();
}
const std::vector<Column>& Statement::columns() const {
    return state_->columns;
}
// getPlan with false asks for the plain plan rather than the detailed one; a null text gives an
// empty string.
std::string Statement::plan() const {
    try {
        detail::Status st;
        state_->session->att();
        const char* text = state_->stmt()->getPlan(st.get(), false);
        return text ? std::string(text) : std::string();
    } catch (const Firebird::FbException& e) {
        throw detail::toDbError(e);
    }
}

std::uint64_t Statement::execute(Transaction& transaction, const Params& params) {
    // A Transaction with no state is refused before the engine is touched.
    if (!transaction.state_)
        throw layerError("A transação já foi encerrada.");
    return detail::executeStatement(*state_, *transaction.state_, params);
}

ResultSet Statement::query(Transaction& transaction, const Params& params) {
    if (!transaction.state_)
        throw layerError("A transação já foi encerrada.");
    return ResultSet(detail::openQuery(state_, transaction.state_, params));
}

} // namespace tcerj::db
