/*
 * Tests the Fonte.txt writer. Every row of the resource-source table is written, and each source
 * without a court code gets a row in the error log. An empty table gives an Empty entry and no log
 * rows. Four sources are then inserted: one complete, one with an over-long description that holds
 * a line break and quotes but no court code, one with no description and an empty court code, and
 * one with letters in its code. The output is checked against a golden file, and the log rows and
 * the list entry are checked as well.
 */
#include "budget_test_support.h"

namespace tcerj::test {
namespace {

// Inserts one source with TIPO fixed at '1'. Passing nullptr as the description or the court code
// stores SQL NULL, so a test can tell a missing value from an empty string.
void addSource(SigfisFixture& fx, const char* code, db::Param description, db::Param courtCode) {
    fx.db().execute("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) "
                    "VALUES (?, ?, '1', ?)",
                    {code, description, courtCode});
}

TEST(FonteTxt, WritesEverySourceAndLogsTheUnrelatedOnes) {
    SigfisFixture fx;
    fx.select({"Fonte.txt"});

    // Runs before any source exists, so no file and no error row.
    EXPECT_FALSE(fx.run("Fonte.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);
    EXPECT_TRUE(fx.frame().report().log.rows().empty());

    addSource(fx, "100", "Recursos Ordinários", "100");
    // Longer than the field, with a line break and quotes; no court source yet.
    addSource(fx, "1001",
              "Transferências do \"FUNDEB\" - 60%\r\nremuneração dos profissionais do magistério "
              "em efetivo exercício na educação básica pública",
              nullptr);
    // An empty court code counts as missing, just as a NULL one does: the log below has a row for
    // "200" as well as for "1001".
    addSource(fx, "200", nullptr, "");
    addSource(fx, "A12", "Código com letra", "0012");

    expectGolden("Fonte.expected", fx.run("Fonte.txt"));

    const std::string solution = "Menu Relacionamento > Fontes de Recursos";
    // Each log row holds the pipe-joined columns, with the source code as the id and the menu path
    // as the solution. The rows come in the order the sources were written.
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{
                  "32|Fonte.txt|1001|Não existe Relacionamento entre codigos do \"ZEPH\" com o "
                  "\"SIGFIS\" (Código: \"1001\")|" +
                      solution,
                  "32|Fonte.txt|200|Não existe Relacionamento entre codigos do \"ZEPH\" com o "
                  "\"SIGFIS\" (Código: \"200\")|" +
                      solution,
              }));
    const auto& entry = fx.frame().report().files.back();
    EXPECT_EQ(entry.state, sigfis::FileState::WithErrors);
    // Sources with errors are still written, so all four rows count as records while the errors
    // column counts only the two logged.
    EXPECT_EQ(entry.records, "4");
    EXPECT_EQ(entry.errors, "2 REGISTROS COM ERROS!");
}

} // namespace
} // namespace tcerj::test
