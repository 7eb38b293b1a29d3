// The trial options for measurements: the ledger locked at the end of December (the whole
// year for `gerar --mes 13`), and many bank accounts in the last entity (annexes of thousands
// of pages) added after everything else, so the rest of the year stays row for row the same.
#include "app/ledger_lock.h"
#include "demo/generator/checksum_sink.h"
#include "demo/generator/generator.h"
#include "trial_db_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tcerj::demo {
namespace {

// Every row as text, table by table, in the order generated.
class RecordingSink : public RowSink {
public:
    int openTable(const std::string& table, const std::vector<std::string>& columns) override {
        open_[++next_] = table;
        columns_[table] = columns;
        return next_;
    }
    void row(int table, const Row& values) override {
        std::string text;
        for (const auto& v : values)
            text += canonicalText(v) + '|';
        rows_[open_.at(table)].push_back(text);
    }
    void closeTable(int table) override { open_.erase(table); }

    std::map<std::string, std::vector<std::string>> rows_;
    std::map<std::string, std::vector<std::string>> columns_;

private:
    std::map<int, std::string> open_;
    int next_ = 0;
};

TEST(TrialOptions, ManyBankAccountsOnlyAddRows) {
    GeneratorOptions plain;
    plain.scale = Scale::Teste;
    GeneratorOptions many = plain;
    many.manyBankAccounts = 25;
    RecordingSink a, b;
    generate(plain, a);
    generate(many, b);

    const std::set<std::string> added = {"DESCON", "DESCON_DETALHE", "ORDCAI", "ORDCAIBANCO"};
    ASSERT_EQ(a.rows_.size(), b.rows_.size());
    for (const auto& [table, rows] : a.rows_) {
        const auto& more = b.rows_.at(table);
        ASSERT_GE(more.size(), rows.size()) << table;
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), more.begin())) << table;
        EXPECT_EQ(added.count(table) > 0, more.size() > rows.size()) << table;
    }
    const auto& accounts = b.rows_.at("DESCON");
    ASSERT_EQ(a.rows_.at("DESCON").size() + 25, accounts.size());
    // The new accounts belong to the last entity (3) and have codes of their own.
    const auto& columns = b.columns_.at("DESCON");
    const auto entityColumn = static_cast<std::size_t>(
        std::find(columns.begin(), columns.end(), "EMPRESA") - columns.begin());
    std::set<std::string> codes;
    for (const auto& row : accounts)
        codes.insert(row.substr(0, row.find('|')));
    EXPECT_EQ(accounts.size(), codes.size()) << "account codes repeat";
    for (std::size_t i = a.rows_.at("DESCON").size(); i < accounts.size(); ++i) {
        std::size_t at = 0;
        for (std::size_t c = 0; c < entityColumn; ++c)
            at = accounts[i].find('|', at) + 1;
        EXPECT_EQ("3", accounts[i].substr(at, accounts[i].find('|', at) - at)) << accounts[i];
    }
}

TEST(TrialOptions, TheLedgerLockMonthIsTheOption) {
    for (const int month : {3, 12}) {
        GeneratorOptions o;
        o.scale = Scale::Teste;
        o.lockMonth = month;
        test::GeneratedDatabase db(o);
        for (const char* entity : {"1", "2", "3"})
            EXPECT_EQ(month, ledgerLockMonth(db.connection(), entity)) << entity;
    }
}

} // namespace
} // namespace tcerj::demo
