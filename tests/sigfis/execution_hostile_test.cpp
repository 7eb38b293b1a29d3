// Texts and codes that try to break the commitment files: line breaks, quotes, characters
// the code page lacks, values longer than their fields. Every record keeps its layout's
// length, and a quote in a code looked up per row changes nothing.
#include "catalog_test_support.h"
#include "common/utf8.h"
#include "execution_test_support.h"

using namespace tcerj::test::execution; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Quotes of both kinds, CR LF, a lone CR and a lone LF, emoji and CJK text outside Windows-1252, a
// tab and a C1 control: each one a way a text can break a fixed-width line.
constexpr const char* kNasty = "Nome \"entre aspas\" d'Ávila\r\nsegunda\rlinha\n😀 中文 Ω\t–\u0081";

// Appends whole copies of kNasty while one more still fits, counting UTF-8 characters rather than
// bytes. The result never exceeds the limit, and it is empty when the limit is below one copy's
// length.
std::string longNasty(std::size_t characters) {
    std::string text;
    while (utf8::length(text) + utf8::length(kNasty) <= characters)
        text += kNasty;
    return text;
}

// Requires output ending in CR LF, split into the expected number of lines, each exactly the
// layout's length; in Windows-1252 bytes and characters coincide.
void expectLength(const std::optional<std::string>& bytes, std::size_t length, std::size_t lines) {
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(bytes->ends_with("\r\n"));
    const auto records = splitLines(*bytes);
    EXPECT_EQ(records.size(), lines);
    for (const auto& r : records)
        EXPECT_EQ(r.size(), length) << r; // Windows-1252: one byte per character
}

TEST(ExecutionFilesHostile, EveryRecordKeepsItsLayoutsLength) {
    SigfisFixture fx;
    fx.select({"Empenho.txt", "EstorEmp.txt", "LiqEmp.txt", "Restosap.txt"});
    addExecutionRegisters(fx);
    auto& db = fx.db();
    // The supplier name is longer than its field, and the document holds a quote, CR LF and a
    // double quote.
    addSupplier(fx, 1, longNasty(100), "1'1\r\n\"222");
    // The only stored contract has a code written in SQL quote syntax; the loop below also uses it
    // as one of the looked-up codes.
    db.execute("INSERT INTO CONTRATOS (CODIGO) VALUES (?)", {"'OR''='"});
    db.execute("INSERT INTO CADCONV (CONVENIO, NUMCONV) VALUES (1, ?)", {"😀'\r\n\"中文Ω"});
    addLine(fx, {.ficha = 1});
    addLine(fx, {.ficha = 2, .rproc = "S", .balco = "321101"});
    addLine(fx, {.ficha = 3, .rproc = "N", .balco = "321102"});
    const std::vector<const char*> codes = {"'OR''='", "'", "\r\n", "😀中", "\"\"", "');--"};
    int pk = 0;
    // pk runs 1 to 6, one per code. Each pk gets a March commitment with the widest value and
    // over-long texts, a full reversal of it with a liquidation date, a negative liquidation, a
    // 2017 commitment paid in March 2018, and a negative 2018 row under the same number.
    for (const char* code : codes) {
        ++pk;
        addCommitment(fx, {.pkemp = pk,
                           .ficha = 1,
                           .nempg = pk,
                           .datae = {2018, 3, pk},
                           .vadem = money("9999999999999.99"),
                           .produ = longNasty(2000),
                           .tpem = "\r\n",
                           .proclic = code,
                           .contrato = code,
                           .convenio = 1,
                           .tcerjContrato = "'\n",
                           .tcerjDescContrato = longNasty(255),
                           .tcerjLicitacao = "😀",
                           .tcerjDescLicitacao = longNasty(255)});
        addCommitment(fx, {.pkemp = 100 + pk,
                           .ficha = 1,
                           .datae = {2018, 3, pk},
                           .vadem = money("-9999999999999.99"),
                           .produ = longNasty(500),
                           .pkempa = pk,
                           .dtliq = Date{2018, 3, pk}});
        addLiquidation(fx, pk, 1, {2018, 3, pk}, money("-0.01"));
        // The number is just above two thousand million, so it is far wider than the other
        // numbers, and codloAnt is the hostile code.
        addCommitment(fx, {.pkemp = 200 + pk,
                           .ficha = 2 + pk % 2,
                           .nempg = 2000000000 + pk,
                           .datae = {2017, 12, pk},
                           .vadem = money("10"),
                           .codloAnt = code});
        addPayment(fx, 200 + pk, 1, Date{2018, 3, pk}, money("10"));
        addCommitment(fx, {.pkemp = 300 + pk,
                           .ficha = 2 + pk % 2,
                           .nempg = 2000000000 + pk,
                           .datae = {2018, 3, pk},
                           .vadem = money("-10"),
                           .codloAnt = code});
    }

    // Each file is run and checked on its own; Empenho must give exactly one line per code.
    expectLength(fx.run("Empenho.txt"), layoutLength("Empenho.txt"), codes.size());
    // also the cancellations
    expectLength(fx.run("EstorEmp.txt"), layoutLength("EstorEmp.txt"), 2 * codes.size());
    expectLength(fx.run("LiqEmp.txt"), layoutLength("LiqEmp.txt"), codes.size());
    // Restosap gives two lines per code, matching the two restos rows added per pk, at 200 + pk
    // and 300 + pk.
    expectLength(fx.run("Restosap.txt"), layoutLength("Restosap.txt"), 2 * codes.size());
    // The contract "'OR''='" is found as itself and nothing else; the others are not.
    int contractErrors = 0;
    for (const auto& row : fx.frame().report().log.rows())
        if (row.erro.starts_with("NUMERO DO CONTRATO NAO ENCONTRADO"))
            ++contractErrors;
    // Only "'OR''='" matches the stored contract, so the other five codes log the not-found error
    // exactly once each.
    EXPECT_EQ(contractErrors, static_cast<int>(codes.size()) - 1);
}

} // namespace
} // namespace tcerj::test
