// A lookup a writer runs for each of its rows. The statement is prepared once for the file
// and each row's values are bound to it, so a quote in stored data can neither break the
// query nor change what it asks.
#pragma once

#include "db/connection.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <optional>
#include <string>
#include <string_view>

namespace tcerj::sigfis {

class WriterContext;

class PreparedLookup {
public:
    PreparedLookup(WriterContext& frame, std::string_view sql);

    // Every row the lookup finds for these values.
    db::ResultSet rows(const db::Params& params);
    // The first column of the first row (empty for NULL); nullopt when there is no row.
    std::optional<std::string> first(const db::Params& params);
    bool exists(const db::Params& params) { return first(params).has_value(); }

private:
    WriterContext* frame_;
    db::Transaction transaction_;
    db::Statement statement_;
};

} // namespace tcerj::sigfis
