/*
 * Builds the database layer's error values: each keeps the database's message, SQLCODE, gds codes
 * and SQLSTATE, while errors the layer raises itself carry no codes, so gdsCode() is 0.
 */
#include "db/error.h"

#include <algorithm>

namespace tcerj::db {

DbError::DbError(const std::string& what, std::string dbMessage, int sqlCode,
                 std::vector<std::intptr_t> gdsCodes, std::string sqlState)
    : std::runtime_error(what), dbMessage_(std::move(dbMessage)), sqlCode_(sqlCode),
      gdsCodes_(std::move(gdsCodes)), sqlState_(std::move(sqlState)) {}

// Matches either code anywhere in the status vector, not only at the head.
bool isKeyViolation(const DbError& error) {
    return error.hasGdsCode(gds::uniqueKeyViolation) || error.hasGdsCode(gds::noDup);
}

bool DbError::hasGdsCode(std::intptr_t code) const {
    return std::find(gdsCodes_.begin(), gdsCodes_.end(), code) != gdsCodes_.end();
}

DbConversionError::DbConversionError(const std::string& message)
    : DbError(message, message, 0, {}, {}) {}

// Copies every detail of the cause and prefixes what() with the script line.
DbScriptError::DbScriptError(const DbError& cause, int line, std::string statement)
    : DbError("Script, linha " + std::to_string(line) + ": " + cause.what(), cause.dbMessage(),
              cause.sqlCode(), cause.gdsCodes(), cause.sqlState()),
      line_(line), statement_(std::move(statement)) {}

// Returned, not thrown; callers throw it.
DbError layerError(const std::string& message) {
    return DbError(message, message, 0, {}, {});
}

} // namespace tcerj::db
