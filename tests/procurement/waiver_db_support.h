// A fresh empty trial database (year 2018) for the waiver registers' tests, with two
// entities, suppliers, products and an agreement the lookups find.
#pragma once

#include "db/connection.h"
#include "db/param.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj::test {

class WaiverDatabase {
public:
    WaiverDatabase();

    db::Connection& connection() { return connection_; }
    const std::filesystem::path& file() const { return file_; }
    // Another workstation on the same file.
    db::Connection openOther() const;

    void run(std::string_view sql, const db::Params& params = {});
    std::string scalar(std::string_view sql, const db::Params& params = {});
    std::int64_t count(std::string_view sql, const db::Params& params = {});

private:
    TempFolder folder_;
    std::filesystem::path file_;
    db::Connection connection_;
};

} // namespace tcerj::test
