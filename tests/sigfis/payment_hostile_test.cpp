// A database built to break lines and widths: every record of the payment files must still
// be one line of its layout's length.
#include "app/session.h"
#include "catalog_test_support.h"
#include "payment_test_support.h"
#include "sigfis/writers/payment_common.h"

using namespace tcerj::test::payment; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Line breaks, quotes, separators, control characters, characters that Windows-1252
// lacks and accents, longer than any field.
std::string hostileText() {
    // The text opens with the awkward characters once; the rest is padding.
    std::string t = "\r\n\"'\\/--  \t\x01Ω😀中e\u0301ﬁ€ÁÇ\r\r\n\n";
    // size() counts bytes, so the loop stops at the first whole repeat that reaches 600 bytes.
    // Each repeat adds more line breaks and quotes, so the text stays longer than any field it is
    // cut for.
    while (t.size() < 600)
        t += "\"linha\r\nquebrada\" -- 'aspas' \n";
    return t;
}

// Each value is a prefix of the same hostile text, taken by the payment writers' own firstChars
// helper and sized by width, so every column receives the hostile characters at the width it
// declares.
std::string cut(std::size_t width) {
    return sigfis::payment::firstChars(hostileText(), width);
}

void insertHostileRows(SigfisFixture& fx) {
    auto& db = fx.db();
    // The largest amount with thirteen integer digits and two decimals; dereferencing assumes the
    // parse succeeds.
    const Decimal top = *Decimal::parse("9999999999999.99");
    const Decimal bottom = *Decimal::parse("-9999999999999.99");
    // Applies to every CADCLI row. Diaria.txt runs first with this one-wide value, and the end of
    // the test resets it to 'S' for a second run.
    db.execute("UPDATE CADCLI SET OBRIG_DIARIA_LIQ = ?", {cut(1)});
    db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
               "VALUES (?, ?, '01', ?, ?, NULL)",
               {cut(2), cut(3), cut(8), cut(60)});
    // The expense item carries a literal CRLF inside the SQL as well as in the bound values.
    db.execute("INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, CODLO, PODER, ORGAO, EXTRA) "
               "VALUES (1, 1, '3.1\r\n', ?, ?, ?, 'N')",
               {cut(8), cut(2), cut(3)});
    db.execute("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, ?, ?)", {cut(100), cut(18)});
    // NEMPG is the largest int, and PRODU gets the whole hostile text, uncut and over 600 bytes.
    db.execute("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, TPEM, PRODU, CATEC) "
               "VALUES (1, 1, 1, 2147483647, '2018-01-01', ?, ?, ?, '3.1\r\n')",
               {top, cut(2), hostileText()});
    // The mirror commitment: the negative extreme of both number and amount.
    db.execute("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, TPEM, PRODU, CATEC) "
               "VALUES (2, 1, 1, -2147483647, '2018-01-01', ?, 'DA', ?, '3.1')",
               {bottom, hostileText()});
    db.execute("INSERT INTO CONPLA_TCE (BALCO, CODIGO_TCE) VALUES (?, ?)", {cut(18), cut(30)});
    // The leading digit keeps the four CONTA keys distinct, since they share the same cut suffix.
    // The apportioned payments below point at these same four values.
    for (const char* conta : {"1", "2", "3", "4"})
        db.execute("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO_TCE, RECUR) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {std::string(conta) + cut(11), cut(3), cut(10), cut(18), cut(16)});
    // Two commitments, each with three liquidations and three sub-commitments on them.
    for (int pk : {1, 2}) {
        for (int k = 0; k < 3; ++k) {
            db.execute("INSERT INTO DESLIQ (PKEMP, NUMLIQ, DATAE, VALOR) VALUES (?, ?, ?, ?)",
                       {pk, k, Date{2018, 3, 1}, top});
            // NUMLIQ equals k, so each sub-commitment hangs on the liquidation just inserted. The
            // payment is the top amount for the first commitment and the bottom one for the
            // second.
            db.execute("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VADEM, DESCO, DTPAG, VAPAG) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {pk, k, k, top, top, Date{2018, 3, 31}, pk == 1 ? top : bottom});
            // A digit prefix keeps the six orders distinct. For example, pk 2 and k 1 give "21"
            // followed by the same 18-character cut.
            const std::string order = std::to_string(pk * 10 + k) + cut(18);
            db.execute("INSERT INTO ORDPAG (ORDPG, DTPAG, COMP) VALUES (?, '2018-03-31', 'S')",
                       {order});
            db.execute("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (?, ?, ?)",
                       {pk, k, order});
            // CONTA begins with the hostile text rather than a digit, so it matches none of the
            // DESCON accounts.
            db.execute("INSERT INTO CHEQORD (ORDPG, VALOR, CHEQN, CONTA) VALUES (?, 0, ?, ?)",
                       {order, cut(20), cut(12)});
        }
        // Four apportioned rows per commitment. NEMPG matches that commitment's number, and CONTA
        // matches a DESCON account.
        for (const char* conta : {"1", "2", "3", "4"})
            db.execute("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA, "
                       "ORDPG, NUMSUB) VALUES (?, ?, '2018-03-31', ?, ?, ?, ?, 1)",
                       {pk, pk == 1 ? 2147483647 : -2147483647, pk == 1 ? top : bottom, cut(20),
                        std::string(conta) + cut(11), cut(20)});
        db.execute("INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)",
                   {pk, cut(15), cut(3), Date{2018, 3, 1}, pk == 1 ? top : bottom});
        // One row of each kind, D and V, per commitment. DATASAI is left NULL.
        for (const char* kind : {"D", "V"})
            db.execute("INSERT INTO DESPESAD (PKEMP, TIPO, DTPRESTACAO, MATRICULA, NOMESERV, "
                       "MOTIVO, DATASAI, DATACHE, DATABILH, NUMBILH, CNPJEMI, NOMEEMI, DESTINO, "
                       "HORASAI, HORACHE, VALORBILH) VALUES (?, ?, '2018-03-02', ?, ?, ?, NULL, "
                       "'2018-03-03', '2018-03-04', ?, ?, ?, ?, ?, ?, ?)",
                       {pk, kind, cut(10), cut(50), cut(500), cut(15), cut(14), cut(100), cut(100),
                        cut(5), cut(5), pk == 1 ? top : bottom});
        db.execute("INSERT INTO TCMCE_DIARIA (PKEMP, NUMSUB, MATRICULA, NOME, MOTIVO, DT_SAIDA, "
                   "DT_CHEGADA) VALUES (?, 1, ?, ?, ?, NULL, NULL)",
                   {pk, cut(10), cut(50), cut(500)});
    }
}

const char* const kFiles[] = {"PagEmp.txt", "NotaFiscal.txt", "FolhaPgt.txt",
                              "Diaria.txt", "Bilhete.txt",    "Processo.txt"};

// Every file is selected before any run, and the month's unit code itself holds quotes and a CRLF.
TEST(PaymentFiles, KeepEveryRecordOnOneLineOfItsLengthWhateverTheDatabaseHolds) {
    SigfisFixture fx;
    for (const char* f : kFiles)
        fx.select({f});
    fx.changeMonth([](sigfis::MonthContext& m) { m.unitCode = "\"00\r\n01\" 99"; });
    insertHostileRows(fx);

    for (const char* f : kFiles) {
        SCOPED_TRACE(f);
        const auto bytes = fx.run(f);
        // A run that writes nothing yields no value, so each file must have produced output from
        // these rows.
        ASSERT_TRUE(bytes.has_value());
        ASSERT_GE(bytes->size(), 2u);
        // The last record must still end with CRLF.
        EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
        const auto lines = splitLines(*bytes);
        EXPECT_FALSE(lines.empty());
        for (const auto& line : lines) {
            // Every record has exactly its layout's length and no stray CR or LF inside it,
            // whatever the field content.
            EXPECT_EQ(line.size(), layoutLength(f));
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        }
    }
    // The run never stops on such data: the Diaria setting was neither "S" nor missing.
    fx.db().execute("UPDATE CADCLI SET OBRIG_DIARIA_LIQ = 'S'");
    // With the setting at 'S', Diaria.txt takes its other path. Only the record widths are checked
    // here.
    const auto byLiquidation = fx.run("Diaria.txt");
    ASSERT_TRUE(byLiquidation.has_value());
    for (const auto& line : splitLines(*byLiquidation))
        EXPECT_EQ(line.size(), layoutLength("Diaria.txt"));
}

} // namespace
} // namespace tcerj::test
