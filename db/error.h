// Failures of the database layer. The text is the database's own message, line by line as
// Firebird formats its status vector, so the error translation can recognise it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tcerj::db {

// Firebird error codes (the status vector's gds codes) the program reacts to.
namespace gds {
inline constexpr std::intptr_t arithExcept = 335544321;  // numeric overflow, string truncation
inline constexpr std::intptr_t convertError = 335544334; // conversion error from string
inline constexpr std::intptr_t deadlock = 335544336;     // also heads lock conflicts
inline constexpr std::intptr_t ioError = 335544344;      // file could not be opened
inline constexpr std::intptr_t lockConflict = 335544345; // lock conflict on no wait
inline constexpr std::intptr_t notValid = 335544347;     // validation error (NOT NULL...)
inline constexpr std::intptr_t noDup = 335544349;        // duplicate in a unique index
inline constexpr std::intptr_t updateConflict = 335544451;
inline constexpr std::intptr_t foreignKey = 335544466;
inline constexpr std::intptr_t login = 335544472; // user name and password
inline constexpr std::intptr_t shutdown = 335544528;
inline constexpr std::intptr_t checkConstraint = 335544558;
inline constexpr std::intptr_t dsqlError = 335544569;       // heads unknown column/table...
inline constexpr std::intptr_t dsqlFieldErr = 335544578;    // column unknown
inline constexpr std::intptr_t dsqlRelationErr = 335544580; // table unknown
inline constexpr std::intptr_t uniqueKeyViolation = 335544665;
inline constexpr std::intptr_t networkError = 335544721; // unable to complete network request
inline constexpr std::intptr_t netReadErr = 335544726;
inline constexpr std::intptr_t netWriteErr = 335544727;
inline constexpr std::intptr_t lostDbConnection = 335544741;
inline constexpr std::intptr_t attShutdown = 335544856;
inline constexpr std::intptr_t stringTruncation = 335544914;
} // namespace gds

class DbError : public std::runtime_error {
public:
    // what() is the full text; dbMessage() the database's part alone.
    DbError(const std::string& what, std::string dbMessage, int sqlCode,
            std::vector<std::intptr_t> gdsCodes, std::string sqlState);

    const std::string& dbMessage() const { return dbMessage_; }
    int sqlCode() const { return sqlCode_; }
    // The first (main) error code of the status vector, 0 when the layer raised it itself.
    std::intptr_t gdsCode() const { return gdsCodes_.empty() ? 0 : gdsCodes_.front(); }
    // Every error code of the status vector, in order.
    const std::vector<std::intptr_t>& gdsCodes() const { return gdsCodes_; }
    bool hasGdsCode(std::intptr_t code) const;
    // Five-character SQLSTATE ("23000"), empty when unknown.
    const std::string& sqlState() const { return sqlState_; }

private:
    std::string dbMessage_;
    int sqlCode_;
    std::vector<std::intptr_t> gdsCodes_;
    std::string sqlState_;
};

// A value could not be read in the type asked for (a text that is no number, a date read
// as an integer...). Raised by the layer, not by the database.
class DbConversionError : public DbError {
public:
    explicit DbConversionError(const std::string& message);
};

// A DDL script statement failed; line() is where that statement starts (1-based).
class DbScriptError : public DbError {
public:
    DbScriptError(const DbError& cause, int line, std::string statement);
    int line() const { return line_; }
    const std::string& statement() const { return statement_; }

private:
    int line_;
    std::string statement_;
};

// A unique or primary key refused the row (the row another transaction committed first).
bool isKeyViolation(const DbError& error);

// Raised by the layer for misuse (closed connection, finished transaction, missing column).
DbError layerError(const std::string& message);

} // namespace tcerj::db
