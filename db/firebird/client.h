// Internals shared by the database layer's sources: the Firebird client interfaces and the
// state behind the public handles. Not for use outside db/.
#pragma once

#include "db/column.h"
#include "db/error.h"
#include "db/param.h"

#include <deque>
#include <firebird/Interface.h>
#include <ibase.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db::detail {

// Character set id of WIN1252 in Firebird; the connection and all text we send use it.
inline constexpr unsigned kCharsetWin1252 = 53;
// Longest VARCHAR a message can carry; longer text goes as a blob.
inline constexpr unsigned kMaxVarchar = 32765;

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status for one call sequence; disposed at scope end.
class Status {
public:
    Status() : wrapper_(master()->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

// The database's message for a failed call, with an optional context line before it.
DbError toDbError(const Firebird::FbException& e, const std::string& context = {});

// Text between our UTF-8 and the connection's Windows-1252.
std::string toDbText(std::string_view utf8);
std::string fromDbText(std::string_view bytes);

struct TransactionState;

struct Session {
    Firebird::IProvider* provider = nullptr;
    Firebird::IAttachment* attachment = nullptr;
    std::string database;
    // Transactions still running, rolled back when the connection closes.
    std::vector<TransactionState*> open;

    ~Session();
    void close();
    Firebird::IAttachment* att() const;
};

struct TransactionState {
    std::shared_ptr<Session> session;
    Firebird::ITransaction* transaction = nullptr;

    ~TransactionState();
    Firebird::ITransaction* tra() const;
    void commit();
    void rollback();
    void forget();
};

std::shared_ptr<TransactionState> startTransaction(const std::shared_ptr<Session>& session,
                                                   bool readOnly);

inline bool isExactType(unsigned type) {
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}
inline bool isTextType(unsigned type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

// How one input value travels in the message; equal slots need no new metadata.
struct Slot {
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    int subType = 0;
    unsigned charset = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
};

// Where a column sits in a message buffer.
struct Field {
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    int subType = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Field> fieldsOf(Firebird::IMessageMetadata* meta);

struct StatementState {
    std::shared_ptr<Session> session;
    std::string sql;
    Firebird::IStatement* statement = nullptr;
    unsigned flags = 0;
    std::vector<Slot> natural; // input as prepared
    std::vector<Slot> sent;    // input as the current metadata carries it
    Firebird::IMessageMetadata* naturalMeta = nullptr;
    Firebird::IMessageMetadata* inMeta = nullptr;
    std::vector<Field> inFields;
    std::vector<unsigned char> inBuffer;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<Field> outFields;
    std::vector<Column> columns;
    bool cursorOpen = false;

    ~StatementState();
    Firebird::IStatement* stmt() const;
    // Fills the input message from the values, rebuilding its metadata when they need it.
    void bind(const Params& params, Firebird::ITransaction* tra);
};

std::shared_ptr<StatementState> prepareStatement(const std::shared_ptr<Session>& session,
                                                 Firebird::ITransaction* tra, std::string_view sql);

struct CursorState {
    std::shared_ptr<StatementState> statement;
    std::shared_ptr<TransactionState> transaction;
    bool ownsTransaction = false; // commit it when the rows end
    Firebird::IResultSet* cursor = nullptr;
    bool singleton = false; // one row already in the buffer (EXECUTE PROCEDURE, RETURNING)
    bool onRow = false;
    bool finished = false;
    std::vector<unsigned char> buffer;
    // Rows fetched before their turn (rowsLeftWithin); `drained` once the cursor gave its
    // last row into them.
    std::deque<std::vector<unsigned char>> ahead;
    bool drained = false;

    ~CursorState();
    void finish();
    void fetch();
    std::optional<std::size_t> rowsLeftWithin(std::size_t byteBudget);
    const Field& field(std::size_t column) const;
    bool isNull(std::size_t column) const;
    // Whole blob content, raw bytes.
    std::string readBlob(std::size_t column) const;
};

std::uint64_t executeStatement(StatementState& statement, TransactionState& transaction,
                               const Params& params);
std::shared_ptr<CursorState> openQuery(const std::shared_ptr<StatementState>& statement,
                                       const std::shared_ptr<TransactionState>& transaction,
                                       const Params& params);

} // namespace tcerj::db::detail
