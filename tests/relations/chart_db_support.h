// A fresh database of the project's schema for the chart relationship tests, with a few
// local accounts, a second workstation on the same file and a small court chart.
#pragma once

#include "db/connection.h"
#include "relations/court_table.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::test {

// ANO, CODIGO, DESCRICAO, TIPO; every row of the year unless ANO says otherwise.
relations::CourtTable courtChart(const std::vector<std::vector<std::string>>& rows,
                                 const std::string& year = "2018");

struct LocalAccountRow {
    std::string balco;
    std::string title;
    std::optional<std::string> code;
    std::string tipo;
};

class ChartDatabase {
public:
    explicit ChartDatabase(const std::vector<LocalAccountRow>& accounts);

    db::Connection& connection() { return connection_; }
    // Another workstation: its own connection to the same file.
    db::Connection other();
    // CODIGO_TCE as committed now.
    std::optional<std::string> code(const std::string& balco);
    void setCodeElsewhere(const std::string& balco, const std::optional<std::string>& code);
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::filesystem::path file_;
    db::Connection connection_;
};

} // namespace tcerj::test
