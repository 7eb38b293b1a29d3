/*
 * Tests the writer of ContaCont.txt against a chart of accounts built to hit each relationship
 * case: related, synthetic, related to a code the court's chart lacks for the year, NULL and empty
 * relationship, and an account moved only by the other entity. The first test checks the empty
 * file, the golden bytes, the logged errors and the two filter options. The second test checks
 * that the writer's query gives exactly the rows of the court's own join. It runs that check for
 * every month, filter and option combination.
 */
#include "acct_test_support.h"
#include "sigfis/writers/writers.h"

using namespace tcerj::test::accounting; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// The court chart rows come first so the accounts added after can be checked against them; five of
// the seven accounts reach the log or the filters for a different reason.
void addChartOfAccounts(SigfisFixture& fx) {
    addOtherEntity(fx);
    saveCourtChart(fx, {
                           {"2018", "1.1.1.1.1.06.00", "1", 7},
                           {"2018", "1.1.1.1.1.06.00", "1", 8, "0100"},
                           {"2018", "2.1.1.1.1.01.00", "1", 12345},
                           {"2018", "1.2.3.1.1.00.00", "0", 30},
                           {"2017", "3.3.2.1.1.01.00", "1", 501},
                       });
    addAccount(fx, "111110600", "BANCOS CONTA MOVIMENTO", "1.1.1.1.1.06.00");
    // A line feed in the title; a synthetic account.
    addAccount(fx, "211110100", "SALÁRIOS\nA PAGAR", "2.1.1.1.1.01.00", "S", "C");
    // Related to a code the court's chart has only as synthetic.
    addAccount(fx, "123110200", "EQUIPAMENTOS", "1.2.3.1.1.00.00", "A", nullptr);
    // Without relationship: NULL and an empty text.
    addAccount(fx, "218810200", "CONSIGNAÇÕES - IRRF", nullptr, "A", "X");
    addAccount(fx, "237110100", "SUPERÁVITS", "");
    // Related to a code the chart has only in the previous year.
    addAccount(fx, "332110100", "SERVIÇOS DE TERCEIROS", "3.3.2.1.1.01.00");
    // Moved only by the other entity: not this entity's account.
    addAccount(fx, "331110100", "CONSUMO", "3.3.2.1.1.01.00");

    addBankAccount(fx, {.conta = "1001"});
    addBankAccount(fx, {.conta = "1002",
                        .banco = "104",
                        .agencia = nullptr,
                        .source = "0200",
                        .recur = "CONTA FUNDEB"});

    // The first two lines and the last two are dated in March; the 211110100 line is dated
    // January, so the month filter only sees it when the period covers that month.
    addJournalLine(fx, {"111110600", day(5, 3), money("10"), nullptr});
    addJournalLine(fx, {"111110600", day(6, 3), nullptr, money("4")});
    addJournalLine(fx, {"211110100", day(15, 1), nullptr, money("7")});
    addJournalLine(fx, {"332110100", day(31, 3), money("1"), nullptr});
    addJournalLine(fx, {"331110100", day(9, 3), money("1"), nullptr, 30, "X", nullptr, 2});
}

// Picks lines of the split bytes by 1-based number, in the order given. For {1, 2, 7} it returns
// elements 0, 1 and 6. A number past the end, or 0 (which wraps to a huge index), makes at() throw
// and fails the test.
std::vector<std::string> linesOf(const std::string& bytes, std::initializer_list<int> numbers) {
    const auto all = splitLines(bytes);
    std::vector<std::string> out;
    for (int n : numbers)
        out.push_back(all.at(static_cast<std::size_t>(n - 1)));
    return out;
}

TEST(ContaContTxt, WritesTheRelatedChartWithBankAccounts) {
    SigfisFixture fx;
    fx.select({"ContaCont.txt"});
    saveCourtChart(fx, {{"2018", "1.1.1.1.1.06.00", "1", 7}});
    // With no accounts at all, the run returns no bytes and the file is listed as Empty rather
    // than written.
    fx.db().execute("DELETE FROM CONPLA_TCE");
    EXPECT_FALSE(fx.run("ContaCont.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addChartOfAccounts(fx);
    const auto bytes = fx.run("ContaCont.txt");
    expectGolden("ContaCont.expected", bytes);
    const std::string solution = "Menu Relacionamento > Plano de Contas";
    // Errors come in the order the accounts are met. The NULL relationship logs sequence 3 with
    // VAZIO, while the empty text logs sequence 15 with an empty code, so the two cases stay
    // distinguishable.
    EXPECT_EQ(
        loggedErrors(fx.frame()),
        (std::vector<std::string>{
            "15|ContaCont.txt|1.2.3.1.1.00.00|Informação de Relacionamento de Código "
            "inválido.|" +
                solution,
            "3|ContaCont.txt|VAZIO|Código do Plano não foi Parametrizado, Verifique! |" + solution,
            "15|ContaCont.txt||Informação de Relacionamento de Código inválido.|" + solution,
            "15|ContaCont.txt|3.3.2.1.1.01.00|Informação de Relacionamento de Código "
            "inválido.|" +
                solution,
        }));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
    // The record count is compared as the text the report stores.
    EXPECT_EQ(fx.frame().report().files.back().records, "7");
    const std::string expected = expectedFile("ContaCont.expected");

    // Only accounts with a relationship.
    fx.frame().resetMonth();
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.relatedAccountsOnly = true; });
    auto related = fx.run("ContaCont.txt");
    ASSERT_TRUE(related.has_value());
    // The filtered output must be these lines of the full golden file, unchanged and in order.
    EXPECT_EQ(splitLines(*related), linesOf(expected, {1, 2, 3, 4, 7}));
    // Only sequence 15 rows remain: the NULL-relationship account is filtered out before it can
    // log sequence 3.
    for (const auto& row : fx.frame().report().log.rows())
        EXPECT_EQ(row.seq, 15) << row.id;

    // Only accounts moved in the month.
    fx.frame().resetMonth();
    // Options set by changeRequest persist, so the related filter is turned off explicitly to test
    // the month filter alone.
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.relatedAccountsOnly = false; });
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.monthAccountsOnly = true; });
    auto moved = fx.run("ContaCont.txt");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(splitLines(*moved), linesOf(expected, {1, 2, 7}));
}

// The court's own query: every account joined with every journal line, folded by DISTINCT.
// Ours reads the journal once into the qualifying accounts; both must give the same rows.
sigfis::SqlQuery courtsContaContQuery(sigfis::WriterContext& frame) {
    sigfis::SqlQuery q;
    // Parameters bind in placeholder order: the company of the WHERE clause first, then the two
    // period dates when the month filter adds them.
    q.params.emplace_back(std::int64_t{1});
    std::string dateFilter;
    if (frame.monthAccountsOnly()) {
        dateFilter = " AND (B.DATAE >= ? AND B.DATAE <= ?) ";
        q.params.emplace_back(frame.periodStart());
        q.params.emplace_back(frame.periodEnd());
    }
    // Both conditions together drop NULL and empty relationship codes.
    const std::string related = frame.relatedAccountsOnly()
                                    ? " AND ((A.codigo_tce <> '') AND (A.codigo_tce IS NOT NULL)) "
                                    : "";
    // The left join to TABEMPRESA plus "E.EMPRESA IS NULL" keeps accounts without journal lines
    // and lines whose company is unknown or missing. Only lines of a known other company are
    // excluded.
    q.sql = "SELECT DISTINCT A.BALCO as cd_ContaContabil, A.CODIGO_TCE as nu_SequencialTC, "
            "DD.foncodigo as foncodigo, Coalesce(c.banco, '')||Coalesce(c.agencia, '')||"
            "Coalesce(c.conta, '') as contaCorrente, c.recur as descrCorrente, C.BALCO as BALCO2, "
            "coalesce(C.BANCO,'  0') as BANCO, coalesce(C.AGENCIA, 0) as AGENCIA, "
            "coalesce(C.CONTA,0) as CONTA, A.TITCO, A.D_C, "
            "CASE WHEN A.TIPO = 'A' THEN 1 ELSE 2 END AS cd_RecebeLanc "
            "FROM CONPLA_TCE A left join CONDIA_TCE B on B.BALCO = A.BALCO "
            "left join DESCON_DETALHE DD on DD.balco_tce = A.balco "
            "left join DESCON C on C.CONTA = DD.conta "
            "LEFT JOIN TABEMPRESA E ON E.EMPRESA = B.UG "
            "WHERE (E.EMPRESA = ? OR E.EMPRESA IS NULL) " +
            dateFilter + related + "ORDER BY 1, 2, 3, 4, 5, 6";
    return q;
}

// Renders each row as its cells joined by "|", NULL as "<NULL>", so a NULL and an empty text
// compare as different.
std::vector<std::string> rowsOf(SigfisFixture& fx, const sigfis::SqlQuery& q) {
    std::vector<std::string> rows;
    auto rs = fx.db().query(q.sql, q.params);
    while (rs.next()) {
        std::string row;
        for (std::size_t c = 0; c < rs.columnCount(); ++c)
            row += rs.text(c).value_or("<NULL>") + "|";
        rows.push_back(row);
    }
    return rows;
}

TEST(ContaContTxt, ChoosesTheSameAccountsAsTheCourtsJoin) {
    SigfisFixture fx;
    addChartOfAccounts(fx);
    // Journal lines whose company decides: unknown company (passes), no company (passes),
    // the other entity's line in the month of an account we moved only in another month.
    addAccount(fx, "411210100", "IPTU", "4.1.1.2.1.01.00");
    addAccount(fx, "421110100", "TRANSFERENCIAS", "4.2.1.1.1.01.00");
    addAccount(fx, "521110100", "PREVISAO", "5.2.1.1.1.01.00");
    // Company 99 has no TABEMPRESA row, so the join gives NULL and the line passes; the next line
    // has no company and passes the same way.
    addJournalLine(fx, {"411210100", day(2, 3), money("1"), nullptr, 30, "X", nullptr, 99});
    addJournalLine(fx, {"421110100", day(3, 3), money("1"), nullptr, 30, "X", nullptr, nullptr});
    // The other entity's line for 521110100 falls in March. The account's own line is in February,
    // so the month filter must not count March for this account.
    addJournalLine(fx, {"521110100", day(3, 3), money("1"), nullptr, 30, "X", nullptr, 2});
    addJournalLine(fx, {"521110100", day(3, 2), money("1"), nullptr});

    auto& frame = fx.frame();
    // Three months, two month-filter settings and two related settings make twelve comparisons.
    for (int month : {2, 3, 4}) {
        for (bool monthFilter : {false, true}) {
            for (bool relatedOnly : {false, true}) {
                fx.changeMonth([&](sigfis::MonthContext& m) {
                    m.periodStart = Date{2018, month, 1};
                    // The period ends on the month's last day: 28 for February, 30 for April, 31
                    // for March.
                    m.periodEnd = Date{2018, month, month == 2 ? 28 : month == 4 ? 30 : 31};
                    m.request.options.monthAccountsOnly = monthFilter;
                    m.request.options.relatedAccountsOnly = relatedOnly;
                });
                // Both the rows and their order must match, since the court's query sorts by its
                // first six columns.
                EXPECT_EQ(rowsOf(fx, sigfis::contaContQuery(frame)),
                          rowsOf(fx, courtsContaContQuery(frame)))
                    << "month " << month << " month filter " << monthFilter << " related only "
                    << relatedOnly;
            }
        }
    }
}

} // namespace
} // namespace tcerj::test
