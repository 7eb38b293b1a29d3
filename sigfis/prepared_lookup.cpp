#include "sigfis/prepared_lookup.h"

#include "app/db_result_set.h"

namespace tcerj::sigfis {

// Only reads: the transaction is left to roll back when the file is done.
PreparedLookup::PreparedLookup(db::Connection& connection, std::string_view sql)
    : transaction_(connection.begin(db::TransactionMode::ReadOnly)),
      statement_(connection.prepare(sql)) {}

std::optional<std::string> PreparedLookup::first(const db::Params& params) {
    auto rows = statement_.query(transaction_, params);
    if (!rows.next())
        return std::nullopt;
    std::string value = rows.text(std::size_t{0}).value_or("");
    rows.close();
    return value;
}

} // namespace tcerj::sigfis
