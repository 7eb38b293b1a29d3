// Hostile texts in every column the accounting and treasury files copy: every record keeps
// its layout's length and no line break gets into the files.
#include "acct_test_support.h"
#include "catalog_test_support.h"
#include "common/utf8.h"

using namespace tcerj::test::accounting; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Mixes an apostrophe, double quotes, a CR LF pair, characters of two, three and four UTF-8 bytes,
// and statement-like text with semicolons and a comment marker. One string thus exercises quoting,
// line breaks and multibyte widths at once.
const std::string kHostile = "D'ÁGUA \"X\"\r\nΩ 漢字 😀 ; DROP TABLE X; --";

// Returns exactly the given number of characters, not bytes. kHostile is repeated until it is long
// enough, then cut on decoded code points so no multibyte character is split. For example,
// hostile(10) is D'ÁGUA "X", ten characters in eleven bytes, and hostile(0) is empty.
std::string hostile(std::size_t characters) {
    std::string out;
    while (utf8::length(out) < characters)
        out += kHostile;
    std::u32string chars = utf8::decode(out);
    chars.resize(characters);
    return utf8::encode(chars);
}

TEST(AccountingFiles, HostileTextsKeepEveryRecordItsLength) {
    SigfisFixture fx;
    const std::vector<std::string> files = {"ContaCont.txt", "MovConta.txt", "RecLanc.txt",
                                            "APrevRec.txt",  "Concilia.txt", "Regulariza.txt",
                                            "Retencao.txt"};
    for (const auto& file : files)
        fx.select({file.c_str()});

    addUnitsAndActions(fx);
    saveCourtChart(fx, {{"2018", "1.1.1.1.1.06.00", "1", 7}});
    saveItemTable(fx.definitionsFolder() / ArqEspRecXML, {{"2018", "11120200", "1"}});
    addAccount(fx, "111110600", hostile(120), "1.1.1.1.1.06.00");
    // An account whose key itself carries an apostrophe and a line break, with a bare apostrophe
    // as its D_C.
    addAccount(fx, "1'1\r\n", hostile(120), hostile(30), "A", "'");
    addBankAccount(fx, {.conta = "1'\r\nΩ", .agencia = hostile(10), .recur = hostile(16)});
    addJournalLine(fx, {"111110600", day(5, 3), money("1"), nullptr, 30, hostile(255), "1'\r\nΩ"});
    addJournalLine(fx, {"1'1\r\n", day(6, 3), nullptr, money("2"), 1, hostile(255)});

    fx.db().execute("INSERT INTO RECDIS (FICHA, CODRE, COD_TCE, EXTRA, EMPRESA) "
                    "VALUES (1, ?, ?, 'N', 1)",
                    {hostile(13), hostile(18)});
    fx.db().execute("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, ?, 5)", {day(5, 3)});
    fx.db().execute("INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (1, ?, 5)", {day(5, 3)});

    fx.db().execute(
        "INSERT INTO CONCILIACAO_RJ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, UNIDADE, "
        "CONTA_CONTABIL, TIPO, CONTA_CORRENTE, DESCRICAO, VALOR, DATAREF) VALUES "
        "(1, 1, ?, ?, ?, ?, '3', ?, ?, 1, ?)",
        {day(5, 3), hostile(12), hostile(4), hostile(34), hostile(30), hostile(100), day(31, 3)});
    // '''' is the SQL literal for a single apostrophe, so ORIGEM and TIPO hold a one-character
    // hostile value.
    fx.db().execute("INSERT INTO REGULARIZACAO_RJ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, "
                    "COMPETREG, DATAREG, CONTA_CONTABIL, TIPO, CONTA_CORRENTE, DESCRICAO, VALOR, "
                    "DATAREF) VALUES ('''', 1, 1, 1, ?, ?, ?, '''', ?, ?, 1, ?)",
                    {day(5, 2), day(5, 3), hostile(34), hostile(30), hostile(100), day(31, 3)});

    fx.db().execute("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, ?)", {hostile(100)});
    addAllocationLine(fx, {.ficha = 10});
    fx.db().execute("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, TPEM) "
                    "VALUES (100, 10, 1, 45, ?, '''')",
                    {day(10, 2)});
    // A revenue row whose CONTA is the same hostile key as the bank account's, which ties it to
    // that account.
    fx.db().execute("INSERT INTO RECEIT (DTLAN, PKEMP, CONTA, CONTAD, VAREC) "
                    "VALUES (?, 100, ?, 1, 3)",
                    {day(5, 3), "1'\r\nΩ"});

    for (const auto& file : files) {
        const std::size_t length = layoutLength(file);
        const auto bytes = fx.run(file);
        ASSERT_TRUE(bytes.has_value()) << file;
        // Each file must end in CR LF. A line break copied from a column would show up below as a
        // line whose length differs from the layout's.
        ASSERT_TRUE(bytes->ends_with("\r\n")) << file;
        const auto lines = splitLines(*bytes);
        EXPECT_FALSE(lines.empty()) << file;
        for (const auto& line : lines) {
            EXPECT_EQ(line.size(), length) << file << ": " << line;
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << file;
        }
    }
}

} // namespace
} // namespace tcerj::test
