// A session with a Firebird database through the client library's OO interface.
//
// Text: the connection uses the WIN1252 character set (the suite's database is WIN1252 and its
// own programs talk to it in that code page). The layer converts between the program's UTF-8
// and Windows-1252 itself, in both directions, for SQL text, parameters, results and blobs; a
// character the code page lacks is sent as one '?', so no input ever makes a statement fail.
//
// Locks: transactions wait for rows other transactions hold. Firebird 3 then reports an update
// conflict when the holder commits; the layer runs the waiting statement again (its changes
// were undone by the database), so the second writer succeeds on the committed row instead of
// failing, as Firebird 4 does by itself.
//
// One connection serves one thread at a time; open one connection per thread. Embedded, the
// engine runs in the shared mode (see db/embedded_engine.h): several processes of the machine
// may open one file at once, as the desktop program and `tcerj` do.
#pragma once

#include "db/param.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tcerj::db {

namespace detail {
struct Session;
}

class ResultSet;
class Statement;
class Transaction;

struct ConnectionParams {
    // A plain path opens the file in this process (embedded, no server); "host:path" or
    // "host/port:path" goes through the server on that host. The same code serves both.
    std::string database;
    std::string user;
    std::string password; // never written to any message or log
    std::string role;     // empty for none
};

struct CreateOptions {
    int pageSize = 8192;
    // Off only for throw-away databases: a crash may then corrupt the file.
    bool forcedWrites = true;
};

enum class TransactionMode { ReadWrite, ReadOnly };

class Connection {
public:
    // SQL dialect 3, character set WIN1252. A failure names the database.
    static Connection open(const ConnectionParams& params);
    // Creates the file (refusing an existing one) with default character set WIN1252 and
    // leaves the connection open on it.
    static Connection create(const ConnectionParams& params, const CreateOptions& options = {});

    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    bool isOpen() const;
    // Rolls back transactions still running and detaches. Statements, transactions and
    // result sets made from this connection fail cleanly afterwards.
    void close();
    const std::string& database() const;

    // Read committed, record versions, waits on locks.
    Transaction begin(TransactionMode mode = TransactionMode::ReadWrite);
    Statement prepare(std::string_view sql);

    // One statement in its own transaction, committed at once (rolled back on failure).
    // Answers the number of rows it changed.
    std::uint64_t execute(std::string_view sql, const Params& params = {});
    // A query in its own transaction, committed when the result set ends or is destroyed.
    ResultSet query(std::string_view sql, const Params& params = {});

private:
    explicit Connection(std::shared_ptr<detail::Session> session);
    std::shared_ptr<detail::Session> session_;
};

} // namespace tcerj::db
