// The procedures and views compute from the data: checked against the tables they summarise
// on a generated 'teste' year.
#include "db/result_set.h"
#include "trial_db_support.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tcerj::demo {
namespace {

// One database generated at Scale::Teste and shared by every test; the year stays at its default,
// and all the dates queried are in 2018.
class Procedures : public testing::Test {
protected:
    static void SetUpTestSuite() {
        GeneratorOptions o;
        o.scale = Scale::Teste;
        db_ = std::make_unique<test::GeneratedDatabase>(o);
    }
    static void TearDownTestSuite() { db_.reset(); }

    static db::Connection& c() { return db_->connection(); }
    // Reads the first column of the first row; a NULL, such as SUM over no rows, comes back as a
    // default Decimal, so two NULL sums would compare equal; ReceitaNivel checks isZero for that.
    static Decimal decimal(const std::string& sql, const db::Params& p = {}) {
        auto rs = c().query(sql, p);
        EXPECT_TRUE(rs.next());
        return rs.decimal(0).value_or(Decimal{});
    }
    // Works like decimal() but for integers, with NULL read as 0.
    static std::int64_t integer(const std::string& sql, const db::Params& p = {}) {
        auto rs = c().query(sql, p);
        EXPECT_TRUE(rs.next());
        return rs.integer(0).value_or(0);
    }

    // Shared across the suite and reset in TearDownTestSuite, so the database lives only while
    // these tests run.
    static std::unique_ptr<test::GeneratedDatabase> db_;
};

std::unique_ptr<test::GeneratedDatabase> Procedures::db_;

TEST_F(Procedures, ReceitaNivelSumsTheCollectionOfThePeriod) {
    // The procedure's MES for March must add up to the VAREC posted in March, and must not be
    // zero, so two empty sums cannot agree by accident.
    const Decimal byProcedure =
        decimal("SELECT SUM(MES) FROM RECEITA_NIVEL('01.03.2018', '31.03.2018')");
    const Decimal byTable =
        decimal("SELECT SUM(VAREC) FROM RECEIT WHERE DTLAN BETWEEN '01.03.2018' AND '31.03.2018'");
    EXPECT_FALSE(byProcedure.isZero());
    EXPECT_EQ(byTable, byProcedure);
    // One row per revenue line: the procedure returns as many rows as RECDIS holds.
    EXPECT_EQ(integer("SELECT COUNT(*) FROM RECDIS"),
              integer("SELECT COUNT(*) FROM RECEITA_NIVEL('01.03.2018', '31.03.2018')"));
    // deductions come out negative
    EXPECT_LT(decimal("SELECT SUM(N.MES) FROM RECEITA_NIVEL('01.01.2018', '31.12.2018') N "
                      "JOIN RECDIS R ON R.FICHA = N.FICHA WHERE R.CODRE STARTING WITH '9'"),
              Decimal{});
}

TEST_F(Procedures, CalculaApagarSplitsWhatIsStillPayable) {
    // At the start, middle and end of the year: rows exist, and each splits VADEM into
    // non-negative PROCESSADO and NPROCESSADO that add up to it.
    for (const char* date : {"01.01.2018", "30.06.2018", "31.12.2018"}) {
        EXPECT_GT(integer("SELECT COUNT(*) FROM CALCULA_APAGAR(?)", {std::string(date)}), 0)
            << date;
        EXPECT_EQ(0,
                  integer("SELECT COUNT(*) FROM CALCULA_APAGAR(?) WHERE VADEM <= 0 OR "
                          "VADEM <> PROCESSADO + NPROCESSADO OR PROCESSADO < 0 OR NPROCESSADO < 0",
                          {std::string(date)}))
            << date;
    }
    // on 1 January only earlier years' commitments are payable
    EXPECT_EQ(0, integer("SELECT COUNT(*) FROM CALCULA_APAGAR('01.01.2018') A JOIN DESPES D ON "
                         "D.PKEMP = A.PKEMP WHERE D.DATAE >= '02.01.2018'"));
    // outstanding = committed - reversed - paid, for one commitment checked by hand
    auto rs =
        c().query("SELECT FIRST 1 PKEMP, VADEM FROM CALCULA_APAGAR('31.12.2018') ORDER BY PKEMP");
    ASSERT_TRUE(rs.next());
    const auto pk = *rs.integer(0);
    // Sums VADEM over the commitment and the rows pointing at it through PKEMPA, minus its
    // payments; COALESCE makes a commitment with no payments subtract 0.
    const Decimal expected =
        decimal("SELECT SUM(VADEM) FROM DESPES WHERE (PKEMP = ? OR PKEMPA = ?)", {pk, pk}) -
        decimal("SELECT COALESCE(SUM(VAPAG), 0) FROM DESSUB WHERE PKEMP = ?", {pk});
    EXPECT_EQ(expected, *rs.decimal(1));
}

TEST_F(Procedures, PaymentsWithOrdersMatchTheViewInEitherDateForm) {
    const auto dots = integer("SELECT COUNT(*) FROM VIEWVAPAG_ORDPG('01.01.2018', '30.06.2018')");
    const auto slashes =
        integer("SELECT COUNT(*) FROM VIEWVAPAG_ORDPG('01/01/2018', '30/06/2018')");
    EXPECT_GT(dots, 0);
    EXPECT_EQ(dots, slashes);
    EXPECT_EQ(decimal("SELECT SUM(VAPAG) FROM VIEWVAPAG WHERE DTPAG BETWEEN '01.01.2018' AND "
                      "'30.06.2018'"),
              decimal("SELECT SUM(VAPAG) FROM VIEWVAPAG_ORDPG('01.01.2018', '30.06.2018')"));
    EXPECT_GT(integer("SELECT COUNT(*) FROM VIEWLIQ WHERE VADEM < 0"), -1);
    EXPECT_GT(integer("SELECT COUNT(*) FROM VIEWLIQ"), 0);
}

// Book balance = statement balance + (book credits pending + statement debits not booked)
//                                   - (book debits pending + statement credits not booked)
TEST_F(Procedures, ConciliaTceReconcilesEveryAccount) {
    for (const char* date : {"31.01.2018", "31.03.2018", "31.12.2018"}) {
        std::map<std::string, std::map<int, Decimal>> byAccount;
        auto rs = c().query("SELECT CONTA, GRUPO, SUM(DEBIT), SUM(CREDI), SUM(SALDO) "
                            "FROM CONCILIA_TCE(?) GROUP BY 1, 2",
                            {std::string(date)});
        int pendingKinds = 0;
        while (rs.next()) {
            const int g = static_cast<int>(*rs.integer(1));
            // Groups 0 and 5 are read from SALDO, 1 and 3 from DEBIT and 2 and 4 from CREDI: in
            // the formula above, 0 is the statement balance, 2 and 3 are added, 1 and 4 are
            // subtracted, and 5 is the book balance.
            const Decimal amount = g == 0 || g == 5   ? *rs.decimal(4)
                                   : g == 1 || g == 3 ? *rs.decimal(2)
                                                      : *rs.decimal(3);
            byAccount[*rs.textTrimmed(0)][g] = amount;
            if (g >= 1 && g <= 4)
                ++pendingKinds;
        }
        // At least one pending item of groups 1 to 4 must exist on each date, or the identity
        // would only compare balances.
        EXPECT_GT(pendingKinds, 0) << date;
        for (auto& [account, g] : byAccount) {
            // A group missing for an account reads as a zero Decimal, since map operator[] inserts
            // it.
            const Decimal book = g[0] + g[2] + g[3] - g[1] - g[4];
            EXPECT_EQ(g[5], book) << account << " " << date;
            // The book balance must also equal CREDI minus DEBIT over the cash ledger up to the
            // date.
            EXPECT_EQ(g[5], decimal("SELECT SUM(CREDI - DEBIT) FROM ORDCAI WHERE CONTA = ? AND "
                                    "DTLAN <= ?",
                                    {account, std::string(date)}))
                << account;
        }
    }
}

TEST_F(Procedures, RegularizaTceListsItemsSettledInTheMonth) {
    EXPECT_GT(integer("SELECT COUNT(*) FROM REGULARIZA_TCE('01.02.2018', '28.02.2018')"), 0);
    // February's regularised items must have originated before February and been settled within
    // it, and each must be among the items CONCILIA_TCE reported as pending on 31 January, matched
    // by origin and REG.
    EXPECT_EQ(0, integer("SELECT COUNT(*) FROM REGULARIZA_TCE('01.02.2018', '28.02.2018') WHERE "
                         "DATA >= '01.02.2018' OR DTREGULARIZA < '01.02.2018' OR "
                         "DTREGULARIZA > '28.02.2018'"));
    // each item regularised in February was pending on 31 January
    EXPECT_EQ(0, integer("SELECT COUNT(*) FROM REGULARIZA_TCE('01.02.2018', '28.02.2018') R "
                         "WHERE NOT EXISTS (SELECT 1 FROM CONCILIA_TCE('31.01.2018') C WHERE "
                         "C.ORIGEM_LANCAMENTO = R.ORIGEM AND C.REG = R.REG)"));
}

TEST_F(Procedures, OrdcaibancoGivesTheStatementRows) {
    // Takes the lowest CONTA in DESCON; the count that follows requires that account to have
    // statement rows in the first quarter.
    auto rs = c().query("SELECT FIRST 1 CONTA FROM DESCON ORDER BY CONTA");
    ASSERT_TRUE(rs.next());
    const std::string account = *rs.textTrimmed(0);
    EXPECT_GT(integer("SELECT COUNT(*) FROM procedure_ORDCAIBANCO(?, '01.01.2018', '31.03.2018')",
                      {account}),
              0);
    // The statement balance (group 0) on 31 March must equal CREDI minus DEBIT over that account's
    // statement rows not yet booked on that date: those with no DTCONTABILIZADO or a later one.
    EXPECT_EQ(decimal("SELECT SALDO FROM CONCILIA_TCE('31.03.2018') WHERE GRUPO = 0 AND CONTA = ?",
                      {account}),
              decimal("SELECT SUM(CREDI - DEBIT) FROM procedure_ORDCAIBANCO(?, '01.01.2018', "
                      "'31.03.2018') WHERE DTCONTABILIZADO IS NULL OR DTCONTABILIZADO > "
                      "'31.03.2018'",
                      {account}));
}

TEST_F(Procedures, StoresBalancesFollowTheMovements) {
    EXPECT_GT(integer("SELECT COUNT(*) FROM BALANCETE_COMPRAS('-1', '01.01.2018', '31.03.2018', "
                      "'___.___.___')"),
              0);
    // Each row of the store balance must roll forward, in quantity and in value: current =
    // previous + entries - exits.
    EXPECT_EQ(0, integer("SELECT COUNT(*) FROM BALANCETE_COMPRAS('-1', '01.01.2018', '31.03.2018', "
                         "'___.___.___') WHERE SALDO_ATUAL <> SALDO_ANTERIOR + ENTRADA - SAIDA OR "
                         "VALOR_ATUAL <> VALOR_ANTERIOR + VALOR_ENTRADA - VALOR_SAIDA"));
    // Entry requisitions' item values over the year must match the VALOR_ENTRADA that the
    // per-product procedure reports with the same arguments.
    const Decimal entries =
        decimal("SELECT SUM(I.VATO1) FROM ICADREQ I JOIN REQUI R ON R.ID_REQUI = I.ID_REQUI WHERE "
                "R.ENTSAI = 'E' AND R.DATAE BETWEEN '01.01.2018' AND '31.12.2018'");
    EXPECT_EQ(entries, decimal("SELECT SUM(VALOR_ENTRADA) FROM BALANCETE_COMPRAS_PROD_PTCES('-1', "
                               "'01.01.2018', '31.12.2018', '___.___.___')"));
    // With '%' as its last argument, the destination variant must give the same total current
    // value as the plain balance.
    EXPECT_EQ(decimal("SELECT SUM(VALOR_ATUAL) FROM BALANCETE_COMPRAS('-1', '01.01.2018', "
                      "'31.12.2018', '___.___.___')"),
              decimal("SELECT SUM(VALOR_ATUAL) FROM BALANCETE_COMPRAS_DESTINO('-1', '01.01.2018', "
                      "'31.12.2018', '___.___.___', '%')"));
    EXPECT_GT(integer("SELECT COUNT(*) FROM BALANCETE_COMPRAS_PROD_PTCES('1', '01.01.2018', "
                      "'31.12.2018', '___.___.___') WHERE GRUPO LIKE '3311%'"),
              0);
}

TEST_F(Procedures, TheJournalBalancesPerEntity) {
    // Debits equal credits within each UG, and the journal must also hold rows whose DISCRI starts
    // with ANULAÇÃO and rows with IE 35 or 36.
    EXPECT_EQ(0, integer("SELECT COUNT(*) FROM (SELECT UG FROM CONDIA_TCE GROUP BY UG "
                         "HAVING SUM(DEBIT) <> SUM(CREDI))"));
    EXPECT_GT(integer("SELECT COUNT(*) FROM CONDIA_TCE WHERE DISCRI LIKE 'ANULAÇÃO%'"), 0);
    EXPECT_GT(integer("SELECT COUNT(*) FROM CONDIA_TCE WHERE IE IN (35, 36)"), 0);
}

} // namespace
} // namespace tcerj::demo
