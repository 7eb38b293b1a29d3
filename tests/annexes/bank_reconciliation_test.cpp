// The reconciliation figures of both annexes against the hand-worked fixture, the frame's
// header and date line, and the rows and CSV the two models print.
#include "annexes/annex_frame.h"
#include "annexes/bank_reconciliation.h"
#include "demo/trial_database.h"
#include "tests/support/bank_annex_fixture.h"
#include "tests/support/empty_trial_database.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tcerj::test {
namespace {

using annexes::AccountReconciliation;
using annexes::ReconciliationModel;

// Shares one temporary database across every test in the suite: SetUpTestSuite creates an empty
// trial database in a temporary folder, opens a connection to it and loads the bank annex fixture
// once, so every test sees the same rows.
class BankReconciliation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>("tcerj-annexes-");
        const auto file = folder_->path() / "ANEXOS.FDB";
        createEmptyTrialDatabase(file);
        connection_ =
            std::make_unique<db::Connection>(db::Connection::open(demo::localParams(file)));
        addBankAnnexFixture(*connection_);
    }
    // Releases the connection before the folder that holds its database file.
    static void TearDownTestSuite() {
        connection_.reset();
        folder_.reset();
    }

    // Reconciles every account of the entity, or only the given one when an account is passed, up
    // to 31/03/2018, with the bank balance taken on that same day and fiscal year 2018; all
    // expected figures below are worked for these dates.
    static std::vector<AccountReconciliation> reconcile(int entity,
                                                        std::optional<std::string> account) {
        annexes::ReconciliationRequest request;
        request.entity = entity;
        request.account = std::move(account);
        request.until = Date{2018, 3, 31};
        request.balanceDate = Date{2018, 3, 31};
        request.fiscalYear = 2018;
        return annexes::reconcileAccounts(*connection_, request);
    }

    static std::unique_ptr<TempFolder> folder_;
    static std::unique_ptr<db::Connection> connection_;
};

std::unique_ptr<TempFolder> BankReconciliation::folder_;
std::unique_ptr<db::Connection> BankReconciliation::connection_;

// Two decimals, comma as the decimal mark and dot between thousands, so the book balance prints as
// "2.019,00".
std::string money(const Decimal& d) {
    return d.format(2, ',', '.');
}

// Joins date, number, description and amount with single spaces; a missing date prints as "-", and
// an empty number leaves a double space, as in "07/03/2018  DEPOSITO 200,00".
std::string describe(const annexes::PendingItem& item) {
    return (item.date ? item.date->toBrazilian() : std::string("-")) + " " + item.number + " " +
           item.description + " " + money(item.amount);
}

// Entity 1 has two accounts, and 1001 carries all of the fixture's movement. Its list totals are
// 190, 200, 5 and 8. The expected summary agrees with 205 = 200 + 5 from lists 2 and 3, 198 = 190
// + 8 from lists 1 and 4, and subtotal 7 = 205 − 198.
TEST_F(BankReconciliation, ListsTotalsAndBalancesMatchTheHandWorkedFigures) {
    const auto accounts = reconcile(1, std::nullopt);
    ASSERT_EQ(accounts.size(), 2u);
    const auto& a = accounts[0];
    EXPECT_EQ(a.conta, "1001");
    EXPECT_EQ(a.contac, "12345-6");
    EXPECT_EQ(a.banco, "001");
    EXPECT_EQ(a.fonte, "0100");
    EXPECT_EQ(a.balcoTce, "111110600");

    // The cheque dated 28/12/2017, before the 2018 fiscal year, is still listed as pending. List 1
    // sums 40 + 100 + 50 = 190. The TARIFA item carries no date.
    const std::vector<std::vector<std::string>> lists = {
        {"28/12/2017 99 CHEQUE ANTIGO 40,00", "05/03/2018 123 CHEQUE 123 100,00",
         "10/03/2018 124 CHEQUE 124 50,00"},
        {"07/03/2018  DEPOSITO 200,00"},
        {"-  TARIFA 5,00"},
        {"05/04/2018  RENDIMENTO 8,00"},
    };
    const std::vector<std::string> totals = {"190,00", "200,00", "5,00", "8,00"};
    // Messages number the lists from 1 to match the LISTA column of the printed table.
    for (std::size_t list = 0; list < 4; ++list) {
        std::vector<std::string> got;
        for (const auto& item : a.lists[list])
            got.push_back(describe(item));
        EXPECT_EQ(got, lists[list]) << "list " << list + 1;
        EXPECT_EQ(money(a.totals[list]), totals[list]) << "list " << list + 1;
    }
    EXPECT_EQ(money(a.bookBalance), "2.019,00");
    EXPECT_EQ(money(a.bankBalance), "973,00");
    EXPECT_EQ(money(a.toAdd()), "205,00");
    EXPECT_EQ(money(a.toSubtract()), "198,00");
    EXPECT_EQ(money(a.subtotal()), "7,00");
}

// Account 1002 has no movement, so each list is empty and each figure formats as "0,00".
TEST_F(BankReconciliation, AnAccountWithNoMovementHasZeroes) {
    const auto accounts = reconcile(1, std::string("1002"));
    ASSERT_EQ(accounts.size(), 1u);
    const auto& a = accounts[0];
    for (std::size_t list = 0; list < 4; ++list) {
        EXPECT_TRUE(a.lists[list].empty());
        EXPECT_EQ(money(a.totals[list]), "0,00");
    }
    EXPECT_EQ(money(a.bookBalance), "0,00");
    EXPECT_EQ(money(a.bankBalance), "0,00");
    EXPECT_EQ(money(a.subtotal()), "0,00");
}

// Each case is an entity and an optional account filter, with the account codes expected back in
// order. Entity 0 yields nothing, and an account is returned only under its own entity.
TEST_F(BankReconciliation, AccountsAreThoseOfTheEntity) {
    struct Case {
        int entity;
        std::optional<std::string> account;
        std::vector<std::string> accounts;
    };
    const std::vector<Case> cases = {
        {1, std::nullopt, {"1001", "1002"}},
        {1, std::string("1001"), {"1001"}},
        {1, std::string("2001"), {}}, // another entity's account
        {2, std::nullopt, {"2001"}},
        {0, std::nullopt, {}},
        {1, std::string("1001' OR '1'='1"), {}}, // longer than any account code
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& a : reconcile(c.entity, c.account))
            got.push_back(a.conta);
        // "(todas)" labels the unfiltered cases in the failure trace.
        EXPECT_EQ(got, c.accounts) << c.entity << " " << c.account.value_or("(todas)");
    }
    // accountEntity gives the owning entity of an account code, or nullopt for an unknown code.
    EXPECT_EQ(annexes::accountEntity(*connection_, "2001"), 2);
    EXPECT_EQ(annexes::accountEntity(*connection_, "1001"), 1);
    EXPECT_EQ(annexes::accountEntity(*connection_, "9999"), std::nullopt);
}

TEST_F(BankReconciliation, EntityHeaderAndDateLine) {
    // Entity 1 heads the annex with its own name, address, CNPJ and city.
    const auto own = annexes::readEntityHeader(*connection_, 1);
    EXPECT_EQ(own.name, "PREFEITURA MUNICIPAL DE TESTE");
    EXPECT_EQ(own.address, "PRAÇA CENTRAL, 1");
    EXPECT_EQ(own.cnpj, "12.345.678/0001-90");
    EXPECT_EQ(own.city, "Niterói");
    // Without MNOME = "T" (and for the consolidated 0) the municipality heads the annex.
    for (const int entity : {0, 2}) {
        const auto town = annexes::readEntityHeader(*connection_, entity);
        EXPECT_EQ(town.name, "MUNICIPIO DE TESTE");
        EXPECT_EQ(town.address, "RUA DA PRAIA, 10");
        EXPECT_EQ(town.cnpj, "");
    }
    // The date line is city/state, then the day with no leading zero, the month named in
    // lower-case Portuguese, and the year, ending with a period.
    EXPECT_EQ(annexes::placeAndDate("Niterói", "RJ", Date{2018, 3, 31}),
              "Niterói/RJ, 31 de março de 2018.");
    EXPECT_EQ(annexes::placeAndDate("Niterói", "RJ", Date{2015, 12, 1}),
              "Niterói/RJ, 1 de dezembro de 2015.");
}

// Walks the table rows under the default print settings, recording for each account the runs of
// LISTA values in the order met and counting rows with a filled ITEM. Both accounts must show
// lists 1 to 4 even when empty. The 6 items are the 3 + 1 + 1 + 1 of account 1001.
TEST_F(BankReconciliation, EveryListPrintsEvenWhenEmpty) {
    annexes::ReconciliationPrint print;
    const auto accounts = reconcile(1, std::nullopt);
    const auto table = annexes::bankReconciliationTable(print, accounts);
    const int conta = table.fieldIndex("CONTA");
    const int lista = table.fieldIndex("LISTA");
    const int item = table.fieldIndex("ITEM");
    std::map<std::string, std::vector<std::string>> listsOf;
    int items = 0;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        // A LISTA is recorded only when it differs from the previous one for that account, so each
        // list's rows must be contiguous for the sequence to equal 1, 2, 3, 4.
        auto& lists = listsOf[table.value(row, conta)];
        if (lists.empty() || lists.back() != table.value(row, lista))
            lists.push_back(table.value(row, lista));
        items += table.value(row, item).empty() ? 0 : 1;
    }
    const std::vector<std::string> all = {"1", "2", "3", "4"};
    EXPECT_EQ(listsOf["1001"], all);
    EXPECT_EQ(listsOf["1002"], all);
    EXPECT_EQ(items, 6);

    // Under Model25 the table holds two rows for the two accounts, one each, with no per-list
    // rows.
    print.model = ReconciliationModel::Model25;
    EXPECT_EQ(annexes::bankReconciliationTable(print, accounts).rowCount(), 2u);
}

// Looks for chosen lines anywhere in the CSV. Each line ends in CRLF, and amounts are quoted
// because their decimal comma would otherwise split the field. Model6 prints Item, Total and
// Resumo lines, and the balance line names the balance date as 31/03/2018.
TEST_F(BankReconciliation, CsvCarriesTheFiguresOfEachModel) {
    const auto accounts = reconcile(1, std::nullopt);
    const std::string six =
        annexes::bankReconciliationCsv(ReconciliationModel::Model6, accounts, {2018, 3, 31});
    for (const char* line :
         {"CONTA,LINHA,LISTA,DATA,NUMERO,DESCRICAO,VALOR\r\n", "1001,Item,1,,99,,\"40,00\"\r\n",
          "1001,Item,2,07/03/2018,,DEPOSITO,\"200,00\"\r\n",
          "1001,Total,1,,,CHEQUES  EMITIDOS E AINDA NÃO PROCESSADOS ,\"190,00\"\r\n",
          "1001,Item,3,,,TARIFA,\"5,00\"\r\n", "1001,Resumo,,,,SUB-TOTAL,\"7,00\"\r\n",
          "1001,Resumo,,,,SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS:,\"2.019,00\"\r\n",
          "1001,Resumo,,,,SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS ( 31/03/2018 ),"
          "\"973,00\"\r\n",
          "1002,Total,4,,,CRÉDITOS VÁRIOS NÃO CONTABILIZADOS,\"0,00\"\r\n",
          "1002,Resumo,,,,SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS:,\"0,00\"\r\n"})
        EXPECT_NE(six.find(line), std::string::npos) << line << "\n" << six;

    const std::string twentyFive =
        annexes::bankReconciliationCsv(ReconciliationModel::Model25, accounts, {2018, 3, 31});
    // Model25 reports B as 205 and C as 198, matching toAdd and toSubtract. Its adjusted balance
    // equals the book balance of 2.019,00.
    for (const char* line : {"1001,Resumo,,,,Débitos - Anexo I (B),\"205,00\"\r\n",
                             "1001,Resumo,,,,Créditos - Anexo II (C),\"198,00\"\r\n",
                             "1001,Resumo,,,,Saldo ajustado correspondente ao registro contábil "
                             "(A + B - C),\"2.019,00\"\r\n",
                             "1002,Resumo,,,,Débitos - Anexo I (B),\"0,00\"\r\n"})
        EXPECT_NE(twentyFive.find(line), std::string::npos) << line << "\n" << twentyFive;
    // Model25 prints no item lines at all.
    EXPECT_EQ(twentyFive.find(",Item,"), std::string::npos);
}

} // namespace
} // namespace tcerj::test
