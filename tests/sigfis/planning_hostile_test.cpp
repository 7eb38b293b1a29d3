// A database and form values built to break lines and widths: every record of the plan
// and budget files must still be one line of its layout's length.
#include "catalog_test_support.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

// Line breaks, quotes, separators, control characters, characters that Windows-1252
// lacks (one '?' each) and accents, longer than any field.
std::string hostileText() {
    // The same hostile text as in the payment test, here padded to at least 400 bytes.
    std::string t = "\r\n\"'\\/--  \t\x01Ω😀中e\u0301ﬁ€ÁÇ\r\r\n\n";
    while (t.size() < 400)
        t += "\"linha\r\nquebrada\" -- 'aspas' \n";
    return t;
}

void insertHostileRows(db::Connection& db) {
    const std::string text = hostileText();
    // substr cuts by bytes, so a prefix may end inside a multi-byte character.
    const auto name = [&](std::size_t width) { return text.substr(0, width); };
    const Decimal top = *Decimal::parse("9999999999999.99");
    const Decimal bottom = *Decimal::parse("-9999999999999.99");

    // A start year of -1 and an end year of 32767, the largest 16-bit value.
    db.execute("INSERT INTO PPA_CADASTRO (CODLEI, ANOINI, ANOFIM) VALUES (1, -1, 32767)");
    // The program code itself holds a CRLF and a quote, and OBJETIVO gets the whole text.
    db.execute("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES (?, ?, ?)",
               {"\r\n1'", name(100), text});
    // A second program whose name is only a line break.
    db.execute("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES (?, ?, ?)",
               {"9999", "\r\n", "\r\n\r\n\"\""});
    db.execute("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (1, ?, 1)", {"\r\n1'"});
    db.execute("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (2, '9999', 1)");
    // Totals beyond the field: the amount keeps its width.
    for (int i = 0; i < 3; ++i) {
        // Each program sums three rows per year. For example, 3 × 9999999999999.99 =
        // 29999999999999.97, fourteen integer digits, and the negative program goes as far below
        // zero.
        db.execute("INSERT INTO PPA_ACOES (CODPROG, ANO1, ANO2, ANO3, ANO4) VALUES (1, ?, ?, ?, ?)",
                   {top, top, top, top});
        db.execute("INSERT INTO PPA_ACOES (CODPROG, ANO1, ANO2, ANO3, ANO4) VALUES (2, ?, ?, ?, ?)",
                   {bottom, bottom, bottom, bottom});
    }
    // CODMETA is the negative of the largest int, with the indices at both amount extremes.
    db.execute("INSERT INTO PPA_METAS (CODMETA, CODPROG, DESCRICAO, INDICER, INDICEF) "
               "VALUES (-2147483647, 1, ?, ?, ?)",
               {name(120), top, bottom});

    db.execute("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (?, ?, ?)",
               {"\r\n", "\"'\n", name(60)});
    // The unit shares the organ's broken power and organ codes. CODAUDESP is the negative of the
    // largest int.
    db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
               "VALUES (?, ?, '01', 'LO', ?, -2147483647)",
               {"\r\n", "\"'\n", name(60)});
    // Two allocations of program 9999; the second has NULL function and subfunction, and they
    // carry opposite extreme amounts.
    db.execute("INSERT INTO DESORC (EMPRESA, PODER, CODLO, PROGRAMA, PROJATIV, FUNCAO, SUBFUNCAO, "
               "DOTAC) VALUES (1, ?, 'LO', '9999', '\r\n', '\r\n', '\"\n\r', ?)",
               {"\r\n", top});
    db.execute("INSERT INTO DESORC (EMPRESA, PODER, CODLO, PROGRAMA, PROJATIV, FUNCAO, SUBFUNCAO, "
               "DOTAC) VALUES (1, ?, 'LO', '9999', '\r\n', NULL, NULL, ?)",
               {"\r\n", bottom});
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('\r\n', ?, '\n')",
               {name(255)});
    // A budget line with no entity and a zero allocation.
    db.execute("INSERT INTO DESDIS (FICHA, EMPRESA, PROJATIV, PROGRAMA, DOTAC, EXTRA) "
               "VALUES (1, NULL, '\r\n', '9999', 0, 'N')");
}

const char* const kFiles[] = {"Programappa.txt", "IndProg.txt",  "Orgao.txt",
                              "UnidOrca.txt",    "Programa.txt", "ProjAtv.txt"};

TEST(PlanningFiles, KeepEveryRecordOnOneLineOfItsLengthWhateverTheDatabaseHolds) {
    SigfisFixture fx;
    for (const char* f : kFiles)
        fx.select({f});
    // Month and request values also carry line breaks and overlong text, not only the database.
    fx.changeMonth([](sigfis::MonthContext& m) { m.unitCode = "\"00\r\n01\" 99"; });
    fx.changeRequest(
        [](sigfis::GenerationRequest& r) { r.responsible.cpf = "cpf\r\n111.444.777-35-999999"; });
    fx.changeRequest(
        [](sigfis::GenerationRequest& r) { r.responsible.termStart = "31/12/2016\r\n 12345"; });
    insertHostileRows(fx.db());

    for (const char* f : kFiles) {
        SCOPED_TRACE(f);
        const auto bytes = fx.run(f);
        ASSERT_TRUE(bytes);
        ASSERT_GE(bytes->size(), 2u);
        EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
        std::size_t records = 0;
        // Records are counted by walking CRLF separators. The ASSERT stops the test if bytes
        // remain without a closing CRLF.
        for (std::size_t start = 0; start < bytes->size(); ++records) {
            const std::size_t end = bytes->find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            const std::string line = bytes->substr(start, end - start);
            EXPECT_EQ(line.size(), layoutLength(f)) << line;
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
            // Skip the two-byte separator.
            start = end + 2;
        }
        EXPECT_GT(records, 0u);
        // The report's record count, kept as text, must equal the lines actually written.
        EXPECT_EQ(fx.frame().report().files.back().records, std::to_string(records));
    }
}

} // namespace
} // namespace tcerj::test
