// A fresh database of the project's schema for the reconciliation register's tests: the
// empty trial year 2018 with two entities, bank accounts with and without court codes, and
// the book and statement entries the suite's procedures turn into pending items.
#pragma once

#include "db/connection.h"
#include "db/param.h"
#include "registers/reconciliation_register.h"
#include "registers/tce_account.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::test {

class RegisterDatabase {
public:
    // with the bank accounts and entries below when `withBooks`
    explicit RegisterDatabase(bool withBooks = true);

    db::Connection& connection() { return connection_; }
    // Another workstation on the same file.
    db::Connection openOther() const;
    registers::ReconciliationRegister& reg() { return register_; }
    const registers::CourtChart& chart() const { return chart_; }

    void run(std::string_view sql, const db::Params& params = {});
    std::string scalar(std::string_view sql, const db::Params& params = {});
    std::int64_t count(std::string_view sql, const db::Params& params = {});
    // SEQUENCIAL of every row of the entity, in order.
    std::vector<std::int64_t> sequences(int entity, std::string_view where = "");

    // The ledger of the entity locked up to the end of the month.
    void lockLedger(int entity, int month);

    static registers::CourtChart testChart();

private:
    TempFolder folder_;
    std::filesystem::path file_;
    db::Connection connection_;
    registers::ReconciliationRegister register_;
    registers::CourtChart chart_;
};

Date day(int d, int m, int y = 2018);

} // namespace tcerj::test
