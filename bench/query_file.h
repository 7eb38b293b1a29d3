// The writers' queries with their bound values, saved so the floor measurement can run them
// again without the generation around them.
#pragma once

#include "db/param.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::bench {

struct RecordedQuery {
    std::string file;
    std::string sql;
    db::Params params;
};

void saveQueries(const std::filesystem::path& path, const std::vector<RecordedQuery>& queries);
std::vector<RecordedQuery> loadQueries(const std::filesystem::path& path);

} // namespace tcerj::bench
