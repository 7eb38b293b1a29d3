/*
 * Checks the EspDesp.txt writer against a court item table saved in the definitions folder. A
 * first run with no expense lines must write nothing and mark the file Empty. Then ten budget
 * lines with dotted, short, foreign and other-year codes are written and compared with a golden
 * file. The test then pins which codes are logged as invalid, the final state and the record
 * count.
 */
#include "budget_test_support.h"

namespace tcerj::test {
namespace {

// Upserts the category by CATEC, so fichas that share a code also share one TABCATEC name, then
// adds a non-extra DESDIS line for the entity, which is 1 unless given.
void addExpenseItem(SigfisFixture& fx, int ficha, const char* catec, db::Param name,
                    int entity = 1) {
    fx.db().execute("UPDATE OR INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?) MATCHING (CATEC)",
                    {catec, name});
    fx.db().execute("INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, EXTRA) VALUES (?, ?, ?, 'N')",
                    {ficha, entity, catec});
}

TEST(EspDespTxt, WritesEachExpenseItemWithTheNearestCourtItem) {
    SigfisFixture fx;
    addOtherEntity(fx);
    fx.select({"EspDesp.txt"});
    // Each row is year, eight-digit code and kind, with kind "0" marking a synthetic code; the
    // single 2017 row makes 77777777 a code found only in another year.
    saveItemTable(fx.definitionsFolder() / ArqEspDesXML, {
                                                             {"2018", "31900000", "0"},
                                                             {"2018", "31901100", "1"},
                                                             {"2018", "33900000", "0"},
                                                             {"2018", "33903000", "1"},
                                                             {"2018", "44900000", "1"},
                                                             {"2018", "50000000", "1"},
                                                             {"2018", "99999999", "1"},
                                                             {"2017", "77777777", "1"},
                                                         });

    // With no lines the run returns no bytes at all, and the report's last entry records the file
    // as Empty.
    EXPECT_FALSE(fx.run("EspDesp.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    // Found one level up.
    addExpenseItem(fx, 1, "3.1.90.11.01", "Vencimentos e Vantagens Fixas - Pessoal Civil");
    addExpenseItem(fx, 2, "3.1.90.11.01", "Vencimentos e Vantagens Fixas - Pessoal Civil");
    addExpenseItem(fx, 3, "33903099", "Outros materiais de consumo");
    // Exactly 100 characters, with quotes and accents.
    addExpenseItem(fx, 4, "33903600",
                   "Serviços de \"terceiros\" – pessoa física, d'outros órgãos e entidades "
                   "da administração pública munici");
    // Short: read as its upper levels; the nearest is synthetic, so it stays as it is.
    addExpenseItem(fx, 5, "319013", nullptr);
    addExpenseItem(fx, 6, "4490.52", "Equipamentos e material permanente");
    addExpenseItem(fx, 7, "51234567", "Only its first digit matches"); // not generalised
    addExpenseItem(fx, 8, "77777777", "Only in another year");
    addExpenseItem(fx, 9, "99999900", "Reserva de contingência");
    addExpenseItem(fx, 10, "33909200", "Of another entity", 2);

    // Ficha 10 belongs to entity 2, so only the first nine fichas can reach the golden output.
    expectGolden("EspDesp.expected", fx.run("EspDesp.txt"));

    // Every logged row joins its fields with "|" and ends with this same hint, so only the code
    // and the message differ between rows.
    const std::string solution =
        "INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" - \"MANUTENCAO DAS "
        "FICHAS\", ORCAMENTARIO";
    // Exactly three codes are logged, in this order: 319013 (short, nearest level synthetic),
    // 51234567 (only its first digit matches) and 77777777 (only in the 2017 table).
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{
                  "27|EspDesp.txt|319013|CODIGO INVALIDO (319013)|" + solution,
                  "27|EspDesp.txt|51234567|CODIGO INVALIDO (51234567)|" + solution,
                  "27|EspDesp.txt|77777777|CODIGO INVALIDO (77777777)|" + solution,
              }));
    const auto& entry = fx.frame().report().files.back();
    // WithErrors although records were written, because rows were logged; the eight records match
    // the eight distinct codes of entity 1, the three logged ones included.
    EXPECT_EQ(entry.state, sigfis::FileState::WithErrors);
    EXPECT_EQ(entry.records, "8");
}

} // namespace
} // namespace tcerj::test
