/*
 * Tests the commitments file Empenho.txt against golden outputs. addCommitmentRegisters lays down
 * suppliers, contracts, procurement numbers and allocation lines, and addCommitments adds the
 * month's commitments together with the ones that must be left out. The first test runs the file
 * under several request options and checks the bytes and the exact logged rows. The second checks
 * that each logged row points at the record line, and at the field columns, that hold the refused
 * text, and that a validate-only run reports the same lines. The helpers below build the expected
 * row texts from a code and a commitment number.
 */
#include "common/text_filters.h"
#include "execution_test_support.h"
#include "sigfis/catalog.h"

using namespace tcerj::test::execution; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Solution texts that end the logged rows of the supplier, contract and procurement checks.
constexpr const char* kSuppliersMenu =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ";
constexpr const char* kContractsMenu =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"CONTRATOS\" ";
constexpr const char* kProcurementMenu = "INFORME NO MODULO COMPRAS MENU \"LICITACOES\"";

// Row of a supplier document check: the supplier code is both the row's id and the code inside the
// message, so documentError("3") names supplier 3 twice.
std::string documentError(const char* codif) {
    return std::string("26|Empenho.txt|") + codif + "|CPF/CNPJ INVALIDO (COD. " + codif + ")|" +
           kSuppliersMenu;
}
// Row for a contract not found: id and message share the key "COD. <contract> - EMP. <commitment
// number>", so CT-404 and 103 give "COD. CT-404 - EMP. 103".
std::string contractError(const std::string& code, const char* nempg) {
    const std::string key = "COD. " + code + " - EMP. " + nempg;
    return "26|Empenho.txt|" + key + "|NUMERO DO CONTRATO NAO ENCONTRADO (" + key + ")|" +
           kContractsMenu;
}
// Same key form as contractError, but with the procurement menu as the solution.
std::string procurementError(const std::string& code, const char* nempg) {
    const std::string key = "COD. " + code + " - EMP. " + nempg;
    return "26|Empenho.txt|" + key + "|NUMERO DA LICITACAO NAO ENCONTRADO (" + key + ")|" +
           kProcurementMenu;
}

// Suppliers with a CNPJ, a CPF, no document and a wrong one; contracts and procurement
// numbers found (also with an apostrophe), found only in the former list, or found nowhere.
void addCommitmentRegisters(SigfisFixture& fx) {
    // Supplier 4's document is eleven bare digits, and the expected log rejects it as invalid;
    // suppliers 1 and 2 pass the check.
    addExecutionRegisters(fx);
    addSupplier(fx, 1, "CONSTRUTORA ÁGUA LIMPA LTDA", "11.222.333/0001-81");
    addSupplier(fx, 2, "JOSÉ D'ÁVILA", "111.444.777-35");
    addSupplier(fx, 3, "FORNECEDOR SEM DOCUMENTO", nullptr);
    addSupplier(fx, 4, "DOCUMENTO ERRADO", "12345678901");
    auto& db = fx.db();
    // SQL doubles the apostrophe, so the stored codes are CT'7/2018 and O'1/2018; commitment 2
    // finds both and logs no contract or procurement row.
    db.execute("INSERT INTO CONTRATOS (CODIGO, EMPRESA) VALUES ('CT-001/2018', 1)");
    db.execute("INSERT INTO CONTRATOS (CODIGO, EMPRESA) VALUES ('CT''7/2018', 1)");
    db.execute("INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA) VALUES (1, '001/2018', 1)");
    db.execute("INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA) VALUES (2, 'O''1/2018', 1)");
    // The former procurement list holds 0099/2017 with no entity, and commitment 3's number is
    // still accepted through it.
    db.execute("INSERT INTO CADLICITACAO (PROCLIC) VALUES ('0099/2017')");
    db.execute("INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV) VALUES (5, 1, 'CV-12/2018')");

    addLine(fx, {.ficha = 10});
    addLine(fx,
            {.ficha = 11, .entity = nullptr, .codlo = "020201", .organ = "02", .projativ = "1001"});
    addLine(fx, {.ficha = 12, .projativ = "2002"});
    addLine(fx, {.ficha = 13, .projativ = "0001"});
    addLine(fx, {.ficha = 14, .entity = 2});
    addLine(fx, {.ficha = 15, .extra = "S"});
}

void addCommitments(SigfisFixture& fx) {
    // 26 copies of ten letters make a 260-character description for commitment 3.
    std::string longText;
    for (int i = 0; i < 26; ++i)
        longText += "ABCDEFGHIJ";
    // A fully filled commitment: a valid CNPJ supplier, a contract and procurement that are found,
    // a covenant and the court's contract and procurement codes. It logs nothing.
    addCommitment(fx, {.pkemp = 1,
                       .ficha = 10,
                       .codif = 1,
                       .nempg = 101,
                       .datae = {2018, 3, 1},
                       .vadem = money("1500.75"),
                       .produ = "Aquisição de \"material\"\r\nde expediente - lote 1/2018",
                       .tpem = "OR",
                       .proclic = "001/2018",
                       .contrato = "CT-001/2018",
                       .convenio = 5,
                       .tcerjContrato = "01",
                       .tcerjDescContrato = "CONTRATO ADMINISTRATIVO",
                       .tcerjLicitacao = "02",
                       .tcerjDescLicitacao = "PREGÃO PRESENCIAL"});
    // A zero value on the null-entity line, still written as a record; its apostrophe codes match
    // the registers.
    addCommitment(fx, {.pkemp = 2,
                       .ficha = 11,
                       .codif = 2,
                       .nempg = 102,
                       .datae = {2018, 3, 15},
                       .vadem = money("0"),
                       .tpem = "GL",
                       .proclic = "O'1/2018",
                       .contrato = "CT'7/2018"});
    // Supplier 3 has no document and CT-404 is no contract, which gives two rows; the procurement
    // number is found only in the former list and logs nothing.
    addCommitment(fx, {.pkemp = 3,
                       .ficha = 12,
                       .codif = 3,
                       .nempg = 103,
                       .datae = {2018, 3, 31},
                       .vadem = money("20.00"),
                       .produ = longText,
                       .tpem = nullptr,
                       .proclic = "0099/2017",
                       .contrato = "CT-404"});
    // Supplier 4 is invalid, and the contract and procurement with apostrophes match nothing,
    // which gives three rows for commitment 104.
    addCommitment(fx, {.pkemp = 4,
                       .ficha = 13,
                       .codif = 4,
                       .nempg = 104,
                       .datae = {2018, 3, 20},
                       .vadem = money("99999.99"),
                       .produ = "Locação d'água – teste",
                       .tpem = "ES",
                       .proclic = "777'77/18",
                       .contrato = "X'404"});
    // Supplier 3 again, so no second document row. An empty contract logs nothing, while the
    // 20-digit procurement number is logged.
    addCommitment(fx, {.pkemp = 5,
                       .ficha = 10,
                       .codif = 3,
                       .nempg = 105,
                       .datae = {2018, 3, 10},
                       .vadem = money("1"),
                       .tpem = "",
                       .proclic = "12345678901234567890",
                       .contrato = ""});
    // Another entity, an extra-budgetary line, a reversal, and dates outside the month.
    addCommitment(
        fx,
        {.pkemp = 6, .ficha = 14, .nempg = 106, .datae = Date{2018, 3, 1}, .vadem = money("1")});
    addCommitment(
        fx,
        {.pkemp = 7, .ficha = 15, .nempg = 107, .datae = Date{2018, 3, 1}, .vadem = money("1")});
    // A reversal of commitment 1: the same nempg 101, a negative value and pkempa pointing at
    // pkemp 1.
    addCommitment(fx, {.pkemp = 8,
                       .ficha = 10,
                       .nempg = 101,
                       .datae = Date{2018, 3, 1},
                       .vadem = money("-5"),
                       .pkempa = 1});
    addCommitment(
        fx, {.pkemp = 9, .ficha = 10, .nempg = 109, .datae = {2018, 2, 28}, .vadem = money("1")});
    addCommitment(
        fx, {.pkemp = 10, .ficha = 10, .nempg = 110, .datae = {2018, 4, 1}, .vadem = money("1")});
}

TEST(EmpenhoTxt, WritesTheMonthsCommitmentsAndLogsEachCheck) {
    SigfisFixture fx;
    fx.select({"Empenho.txt"});
    addCommitmentRegisters(fx);

    EXPECT_FALSE(fx.run("Empenho.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addCommitments(fx);
    expectGolden("Empenho.expected", fx.run("Empenho.txt"));
    // The supplier without document is logged once although two commitments carry it; the
    // number found only in the former procurement list is accepted.
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{documentError("3"), contractError("CT-404", "103"),
                                        documentError("4"), contractError("X'404", "104"),
                                        procurementError("777'77/18", "104"),
                                        procurementError("12345678901234567890", "105")}));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
    // Five records, pkemp 1 to 5; pkemp 6 to 10 are left out.
    EXPECT_EQ(fx.frame().report().files.back().records, "5");

    // "Não Exportar Nº de Licitação nos Empenhos": no procurement number, no procurement check.
    fx.frame().resetMonth();
    // With the procurement number omitted, the two procurement rows go and only the four supplier
    // and contract rows remain.
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.omitProcurementNumber = true; });
    expectGolden("Empenho.semlicitacao.expected", fx.run("Empenho.txt"));
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{documentError("3"), contractError("CT-404", "103"),
                                        documentError("4"), contractError("X'404", "104")}));

    // Only suppliers with a document.
    fx.changeRequest([](sigfis::GenerationRequest& r) {
        r.options.omitProcurementNumber = false;
        // checkCnpj keeps only commitments whose supplier has a document: pkemp 1, 2 and 4, since
        // supplier 4's document is wrong but present. That is three lines, because supplier 3's
        // pkemp 3 and 5 drop out.
        r.options.checkCnpj = true;
    });
    const auto bytes = fx.run("Empenho.txt");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(splitLines(*bytes).size(), 3u);
}

// Each logged row of a written record carries the record's line and, where the check is about
// one field, that field's columns: the text there is what the check refused.
TEST(EmpenhoTxt, EachLoggedRowPointsAtItsRecordInTheFile) {
    SigfisFixture fx;
    fx.select({"Empenho.txt"});
    addCommitmentRegisters(fx);
    addCommitments(fx);
    const auto bytes = fx.run("Empenho.txt");
    ASSERT_TRUE(bytes.has_value());
    const auto lines = splitLines(*bytes);
    const sigfis::FileLayout& layout = *sigfis::findCatalogEntry("Empenho.txt")->layout;
    // firstColumn is one-based, so minus one gives NEMPG's offset into a line.
    const auto nempgAt = static_cast<std::size_t>(layout.firstColumn(layout.indexOf("NEMPG")) - 1);

    const struct {
        std::string id;
        std::string nempg; // of the record the row points at
        std::string field;
        std::string value; // the field's text there, trimmed
    } expected[] = {
        {"3", "103", "INSMF", ""}, // the first of the two commitments of that supplier
        {"COD. CT-404 - EMP. 103", "103", "", ""},
        {"4", "104", "INSMF", "12345678901"},
        {"COD. X'404 - EMP. 104", "104", "", ""},
        {"COD. 777'77/18 - EMP. 104", "104", "NUMLIC", "777'77/18"},
        {"COD. 12345678901234567890 - EMP. 105", "105", "NUMLIC", "12345678901234567890"},
    };
    const auto& rows = fx.frame().report().log.rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    // A row's linha is a one-based index into the file's lines, and the NEMPG found there
    // identifies its record. For a field-level row, colunas is "first-last" with last = first +
    // width - 1, so a field at 438 of width 14 gives 438-451. Rows about a whole record, the
    // contract checks, carry no field and no columns.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(rows[i].id, expected[i].id);
        ASSERT_TRUE(rows[i].linha.has_value());
        ASSERT_GE(*rows[i].linha, 1);
        ASSERT_LE(*rows[i].linha, static_cast<long long>(lines.size()));
        const std::string& line = lines[static_cast<std::size_t>(*rows[i].linha - 1)];
        EXPECT_EQ(trim(line.substr(nempgAt, 10)), expected[i].nempg);
        EXPECT_EQ(rows[i].campo, expected[i].field);
        if (expected[i].field.empty()) {
            EXPECT_TRUE(rows[i].colunas.empty());
            continue;
        }
        const int first = layout.firstColumn(layout.indexOf(expected[i].field));
        const int width = layout.fields()[layout.indexOf(expected[i].field)].width;
        EXPECT_EQ(rows[i].colunas, std::to_string(first) + "-" + std::to_string(first + width - 1));
        EXPECT_EQ(
            trim(line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width))),
            expected[i].value);
    }

    // Validating only: no file, the same places.
    const std::vector<sigfis::ErrorRow> written = rows;
    fx.frame().resetMonth();
    // validateOnly writes no file, yet each row must carry the same line number as in the written
    // run.
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.validateOnly = true; });
    fx.run("Empenho.txt");
    const auto& validated = fx.frame().report().log.rows();
    ASSERT_EQ(validated.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(validated[i].linha, written[i].linha) << written[i].id;
}

} // namespace
} // namespace tcerj::test
