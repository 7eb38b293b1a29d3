// A fresh database of the project's schema for the relationship tests: the empty trial year
// (the municipality of 2018 and its entity 1) in a folder of its own, with a way in for a
// second workstation.
#pragma once

#include "db/connection.h"
#include "db/param.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj::test {

class CodesDatabase {
public:
    CodesDatabase();

    db::Connection& connection() { return connection_; }
    // Another workstation on the same file.
    db::Connection openOther() const;
    // One statement, committed.
    void run(std::string_view sql, const db::Params& params = {});
    // The first column of the first row, as text ("" for none or NULL).
    std::string scalar(std::string_view sql, const db::Params& params = {});

    static constexpr const char* kYear = "2018";

private:
    TempFolder folder_;
    std::filesystem::path file_;
    db::Connection connection_;
};

} // namespace tcerj::test
