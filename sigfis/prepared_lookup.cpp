#include "sigfis/prepared_lookup.h"

#include "sigfis/frame.h"

namespace tcerj::sigfis {

// Only reads: the transaction is left to roll back when the file is done.
PreparedLookup::PreparedLookup(WriterContext& frame, std::string_view sql)
    : frame_(&frame), transaction_(frame.connection().begin(db::TransactionMode::ReadOnly)),
      statement_(frame.connection().prepare(sql)) {}

db::ResultSet PreparedLookup::rows(const db::Params& params) {
    frame_->observeQuery({statement_.sql(), params});
    return statement_.query(transaction_, params);
}

std::optional<std::string> PreparedLookup::first(const db::Params& params) {
    auto found = rows(params);
    if (!found.next())
        return std::nullopt;
    std::string value = found.text(std::size_t{0}).value_or("");
    found.close();
    return value;
}

} // namespace tcerj::sigfis
