// Golden test of the waivers file: its three sources, the legal basis of each, and the
// document checks; and the legal-basis mapping as a table.
#include "procurement_test_support.h"
#include "sigfis/writers/procurement_common.h"

namespace tcerj::test {
namespace {

using namespace procurement;

// One row of the code table: a register code as text and the basis legalBasisOfCode must return
// for it, empty where the code has none.
struct CodeCase {
    const char* code;
    const char* basis;
};

// Codes 01 to 24 map in order to 24I through 24XXIV, 28 to 25, 29 to 31 to 25I through 25III, 39
// to 41 to 24XXV through 24XXVII, and 42 to 141. Every other input gives an empty basis. That
// covers the unmapped codes 25, 26, 27, 32, 38, 43 and 00, and any text that is not exactly a
// listed code: the empty string, one digit, a digit padded with a space, a letter O in place of a
// zero, and a basis such as 24II itself.
TEST(DispensaLegalBasis, MapsTheRegistersCodes) {
    const std::vector<CodeCase> cases = {
        {"01", "24I"},     {"02", "24II"},   {"03", "24III"},   {"04", "24IV"},   {"05", "24V"},
        {"06", "24VI"},    {"07", "24VII"},  {"08", "24VIII"},  {"09", "24IX"},   {"10", "24X"},
        {"11", "24XI"},    {"12", "24XII"},  {"13", "24XIII"},  {"14", "24XIV"},  {"15", "24XV"},
        {"16", "24XVI"},   {"17", "24XVII"}, {"18", "24XVIII"}, {"19", "24XIX"},  {"20", "24XX"},
        {"21", "24XXI"},   {"22", "24XXII"}, {"23", "24XXIII"}, {"24", "24XXIV"}, {"28", "25"},
        {"29", "25I"},     {"30", "25II"},   {"31", "25III"},   {"39", "24XXV"},  {"40", "24XXVI"},
        {"41", "24XXVII"}, {"42", "141"},    {"25", ""},        {"26", ""},       {"27", ""},
        {"32", ""},        {"38", ""},       {"43", ""},        {"00", ""},       {"", ""},
        {"2", ""},         {"2 ", ""},       {"O1", ""},        {"24II", ""},
    };
    // The code is streamed in brackets so that a failure shows padding or an empty code.
    for (const auto& c : cases)
        EXPECT_EQ(sigfis::procurement::legalBasisOfCode(c.code), c.basis) << "[" << c.code << "]";
}

// One call of waiverLegalBasis: the row's source table, its commitment's basis when there is one,
// the basis text stored on the row, and the text the file must carry.
struct RowCase {
    const char* source;
    std::optional<std::string> commitmentBasis;
    const char* stored;
    const char* written;
};

// For CADLIC and DISPINEX rows without a commitment basis, the stored text's leading code goes
// through the table above, so "02 - ..." gives 24II, while 27 or a bare "2" gives empty. A CADLIC
// row whose commitment has a basis, even an empty one, writes the stored text unchanged. A DESPES
// row, also with a source name padded with spaces, writes its stored text unchanged, so "02" stays
// 02.
TEST(DispensaLegalBasis, KeepsACommitmentsBasisAsStored) {
    const std::vector<RowCase> cases = {
        {"CADLIC", std::nullopt, "02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93\t", "24II"},
        {"CADLIC", std::nullopt, "15 - DISPENSAVEL, ART. 24, INCISO XV", "24XV"},
        {"CADLIC", std::nullopt, "27 - DISPENSAVEL, ART. 17", ""},
        {"CADLIC", std::nullopt, "", ""},
        {"CADLIC", std::string("24II"), "24II", "24II"}, // not code "24"
        {"CADLIC", std::string(""), "", ""},
        {"DISPINEX", std::nullopt, "42 - DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05", "141"},
        {"DISPINEX", std::nullopt, "2", ""},
        {"DESPES  ", std::nullopt, "24II", "24II"},
        {"DESPES", std::string("02"), "02", "02"}, // stored text, not a code
        {"DESPES", std::nullopt, "", ""},
    };
    // The message names the source and the stored text in brackets, which shows trailing tabs and
    // blanks.
    for (const auto& c : cases)
        EXPECT_EQ(sigfis::procurement::waiverLegalBasis(c.source, c.commitmentBasis, c.stored),
                  c.written)
            << c.source << " [" << c.stored << "]";
}

// One DISPINEX register row. Params left at nullptr go to the insert as they are. Entity defaults
// to 1, the entity whose rows the test expects, and each supplier code becomes one participant
// row.
struct RegisterEntry {
    int codigo = 0;
    const char* number = "";
    db::Param modality = nullptr;
    Date started;
    db::Param object = nullptr;
    db::Param basis = nullptr;
    db::Param value = nullptr;
    db::Param published = nullptr;
    db::Param vehicle = nullptr;
    db::Param responsible = nullptr;
    db::Param retified = nullptr;
    int entity = 1;
    std::vector<int> suppliers;
};

// Inserts the register row, then one PARTDISP participant per supplier code with ITEM counted from
// 1 and the product fixed at '001'. A repeated code, as in {1, 1}, gives items 1 and 2 for the
// same supplier.
void addRegisterEntry(SigfisFixture& fx, const RegisterEntry& e) {
    fx.db().execute("INSERT INTO DISPINEX (CODIGO, NUMDISP, MODALIDADE, DT_INICIO, OBJETO, "
                    "BALSE_LEGAL, VALOR, DT_PUBL, VEIC_PUBL, CPF_RESP, DT_RETIF, EMPRESA) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {e.codigo, e.number, e.modality, e.started, e.object, e.basis, e.value,
                     e.published, e.vehicle, e.responsible, e.retified, e.entity});
    int item = 0;
    for (int codif : e.suppliers)
        fx.db().execute(
            "INSERT INTO PARTDISP (CODIGO, ITEM, CODIF, CADPRO) VALUES (?, ?, ?, '001')",
            {e.codigo, ++item, codif});
}

// Registers shared by the three sources: a second entity, entity 1's authority CPF, and four
// suppliers whose documents are a CNPJ, a CPF the log reports as invalid, a valid CPF and none. It
// also adds a cost centre and two allocation lines, ficha 2 being extra-budgetary.
void addSuppliers(SigfisFixture& fx) {
    addOtherEntity(fx);
    fx.db().execute("UPDATE TABEMPRESA SET CPF_AUTORID = '111.444.777-35' WHERE EMPRESA = 1");
    addSupplier(fx, 1, "Papelaria Central Ltda", "11.222.333/0001-81");
    addSupplier(fx, 2, "José d'Ávila \"ME\"", "123.456.789-00"); // a wrong check digit
    addSupplier(fx, 3, "Diário Oficial do Município", "111.444.777-35");
    addSupplier(fx, 4, "Jornal O Serrano", nullptr);
    addCostCentre(fx, 10, 1, "D1");
    addAllocationLine(fx, {.ficha = 1});
    addAllocationLine(fx, {.ficha = 2, .extra = "S"});
}

// Waivers of the purchasing module: closed in the month, awarded, of the entity.
void addPurchasingWaivers(SigfisFixture& fx) {
    // A publication for procurement 21, with a CR LF inside its vehicle text.
    addPublication(fx, 21, march(8), 3, "Diário\r\nOficial");
    // Adds one procurement: number numlic, process "0000" + numlic + "/18" (21 gives 000021/18,
    // the id the log uses), the given modality and basis, and one winning quote of one unit at 1
    // from supplier codif. That winner is the supplier whose document the checks look at.
    const auto waiver = [&](int numlic, const char* modlic, db::Param basis, int codif,
                            Procurement p) {
        p.numlic = numlic;
        p.proclic = "0000" + std::to_string(numlic) + "/18";
        p.modlic = modlic;
        p.legalBasis = basis;
        addProcurement(fx, p);
        addQuote(fx, {.numlic = numlic,
                      .codif = codif,
                      .quantity = money("1"),
                      .won = 1,
                      .price = money("1")});
    };
    // the commitment's basis "24II" goes as stored
    waiver(21, "DIS1", nullptr, 1,
           {.closed = march(6),
            .object = "Compra de\r\n\"toner\" – urgente",
            .value = money("7999.99"),
            .notice = march(1),
            .held = march(7),
            .awarded = march(5)});
    // Tied to procurement 21 through numlic, it adds no record of its own: the ten records are
    // waivers 21 to 24, commitments 101 to 103 and register entries 1 to 3.
    addCommitment(fx, {.pkemp = 104,
                       .ficha = 1,
                       .codif = 1,
                       .datae = march(10),
                       .vadem = money("50"),
                       .tpem = nullptr,
                       .inciso = "24II",
                       .numlic = 21,
                       .proc = "0400",
                       .licit = "DISPENSA DE LICITAÇÃO"});
    // Supplier 2 wins this one, which gives the invalid-document row for 000022/18; the stored
    // text starts with code 15, which the table maps to 24XV.
    waiver(22, "DIS1", "15 - DISPENSAVEL, ART. 24, INCISO XV, LEI 8.666/93\t", 2,
           {.closed = march(6), .value = money("100"), .notice = march(1), .awarded = march(5)});
    // its commitment has no basis: the register's code counts
    waiver(23, "INE9", "29 - INEXIGIVEL, ART. 25, INCISO I, LEI 8.666/93\t", 4,
           {.closed = march(7),
            .object = "Show",
            .value = money("5000"),
            .notice = march(2),
            .held = march(8),
            .awarded = march(6)});
    // Supplier 4, the winner of procurement 23, has no document, which gives the empty-document
    // row for 000023/18.
    addCommitment(fx, {.pkemp = 105,
                       .ficha = 1,
                       .codif = 4,
                       .datae = march(10),
                       .vadem = money("5000"),
                       .tpem = nullptr,
                       .numlic = 23,
                       .proc = "0401",
                       .licit = "INEXIGIB"});
    // Code 27 has no basis in the table. The notice falls in February, yet the waiver closes in
    // March and counts among the ten records; supplier 3's valid CPF logs nothing.
    waiver(24, "DIS1", "27 - DISPENSAVEL, ART. 17, PARAGRAFO 4º, LEI 8.666/93\t", 3,
           {.closed = march(20),
            .object = "Cessão de uso",
            .value = money("0.01"),
            .notice = Date{2018, 2, 15},
            .held = march(21),
            .awarded = march(19)});
    // left out: not awarded; of entity 2; a procurement that is not a waiver
    waiver(25, "DIS1", nullptr, 1, {.closed = march(6), .notice = march(1)});
    waiver(27, "DIS1", nullptr, 1,
           {.closed = march(6), .notice = march(1), .awarded = march(5), .entity = 2});
    waiver(28, "PP01", nullptr, 1, {.closed = march(6), .notice = march(1), .awarded = march(5)});
}

// Commitments made without procurement.
void addWaiverCommitments(SigfisFixture& fx) {
    // Kept: basis 24II and a description holding quotes and a CR LF.
    addCommitment(fx, {.pkemp = 101,
                       .ficha = 1,
                       .codif = 1,
                       .datae = march(15),
                       .vadem = money("800"),
                       .produ = "Serviço de \"manutenção\"\r\nde ar-condicionado",
                       .tpem = nullptr,
                       .inciso = "24II",
                       .proc = "0455",
                       .licit = "DISPENSA DE LICITAÇÃO"});
    // Kept with basis 25, the same text the table gives for code 28; the supplier is 3.
    addCommitment(fx, {.pkemp = 102,
                       .ficha = 1,
                       .codif = 3,
                       .datae = march(16),
                       .vadem = money("1234.56"),
                       .produ = "Show artístico",
                       .tpem = nullptr,
                       .inciso = "25",
                       .proc = "0456",
                       .licit = "INEXIGIB"});
    // Kept on the month's last day, with "02" stored as its basis text.
    addCommitment(fx, {.pkemp = 103,
                       .ficha = 1,
                       .codif = 1,
                       .datae = march(31),
                       .vadem = money("10"),
                       .tpem = nullptr,
                       .inciso = "02",
                       .proc = "0457",
                       .licit = "DISPENSA"});
    // left out: no value; not a waiver; extra-budgetary; April
    addCommitment(fx, {.pkemp = 106,
                       .ficha = 1,
                       .codif = 1,
                       .datae = march(15),
                       .vadem = money("0"),
                       .tpem = nullptr,
                       .inciso = "24II",
                       .proc = "0458",
                       .licit = "DISPENSA"});
    // Differs from a kept one only in its CONVITE kind.
    addCommitment(fx, {.pkemp = 107,
                       .ficha = 1,
                       .codif = 1,
                       .datae = march(15),
                       .vadem = money("5"),
                       .tpem = nullptr,
                       .inciso = "24II",
                       .proc = "0459",
                       .licit = "CONVITE"});
    // Ficha 2 is the extra-budgetary allocation line from addSuppliers.
    addCommitment(fx, {.pkemp = 108,
                       .ficha = 2,
                       .codif = 1,
                       .datae = march(15),
                       .vadem = money("5"),
                       .tpem = nullptr,
                       .inciso = "24II",
                       .proc = "0460",
                       .licit = "DISPENSA"});
    // Dated in April, after the month.
    addCommitment(fx, {.pkemp = 109,
                       .ficha = 1,
                       .codif = 1,
                       .datae = Date{2018, 4, 1},
                       .vadem = money("5"),
                       .tpem = nullptr,
                       .inciso = "24II",
                       .proc = "0461",
                       .licit = "DISPENSA"});
}

// Five register entries: 1 to 3 are kept, and 4 and 5 are left out.
void addRegister(SigfisFixture& fx) {
    // Supplier 1 twice and a valid responsible CPF, so entry 1 logs nothing; its object holds a CR
    // LF and quotes.
    addRegisterEntry(fx, {.codigo = 1,
                          .number = "0001/18",
                          .modality = "05",
                          .started = march(3),
                          .object = "Locação de veículo\r\nem caráter \"emergencial\"",
                          .basis = "02 - DISPENSAVEL, ART. 24, INC. II\t",
                          .value = 1500.5,
                          .published = march(4),
                          .vehicle = "JORNAL O SERRANO",
                          .responsible = "111.444.777-35",
                          .retified = march(5),
                          .suppliers = {1, 1}});
    // both documents invalid: one error, as the two have the same text
    addRegisterEntry(fx, {.codigo = 2,
                          .number = "0002/18",
                          .modality = "06",
                          .started = march(31),
                          .object = "Dação",
                          .basis = "42 - DACAO EM PAGAMENTO, ARTIGO 14",
                          .responsible = "123.456.789-00",
                          .suppliers = {2}});
    // both documents missing: two errors; a number longer than its field
    std::string object;
    // Eight repetitions build the long object of entry 3.
    for (int i = 0; i < 8; ++i)
        object += "Contratação direta ";
    // An 18-character number, no modality and a negative value with three decimals. A responsible
    // of blanks only counts as missing and gives the PARECER row, and supplier 4, with no
    // document, gives the supplier row.
    addRegisterEntry(fx, {.codigo = 3,
                          .number = "PROC-2018/000003/A",
                          .started = march(1),
                          .object = object,
                          .basis = "28 - INEXIGIVEL, ART. 25, CAPUT\t",
                          .value = -3.333,
                          .published = march(1),
                          .vehicle = "Diário Oficial – edição extra \"B\"",
                          .responsible = "   ",
                          .retified = march(2),
                          .suppliers = {4}});
    // left out: another entity; started in February
    addRegisterEntry(
        fx,
        {.codigo = 4, .number = "0004/18", .started = march(10), .entity = 2, .suppliers = {1}});
    // Started in February, before the month.
    addRegisterEntry(
        fx, {.codigo = 5, .number = "0005/18", .started = Date{2018, 2, 28}, .suppliers = {1}});
}

// Solution texts that end the expected log rows, one per kind of check.
constexpr const char* kInvalidSolution =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES";
constexpr const char* kNoSupplierSolution =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME "
    "FORNECEDOR PARA A LICITAÇÃO.";
constexpr const char* kNoResponsibleSolution =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME O CPF "
    "DO PARECER PARA A LICITAÇÃO.";

// A first run with only the shared registers writes nothing and marks the file Empty. Once the
// three sources are added, the golden file holds ten records, and the five logged rows make the
// state WithErrors.
TEST(DispensaTxt, WritesTheWaiversOfItsThreeSources) {
    SigfisFixture fx;
    fx.select({"Dispensa.TXT"});
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.responsible.termStart = "01/01/2017"; });
    addSuppliers(fx);
    EXPECT_FALSE(fx.run("Dispensa.TXT").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addPurchasingWaivers(fx);
    addWaiverCommitments(fx);
    addRegister(fx);
    expectGolden("Dispensa.expected", fx.run("Dispensa.TXT"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
    EXPECT_EQ(fx.frame().report().files.back().records, "10");
    // Each expected row joins a fixed prefix, the file name, the waiver's number, the error and
    // its solution with bars. Purchasing waivers come before register entries.
    const std::string t = "|Dispensa.TXT|";
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{
                  "19" + t + "000022/18|CPF/CNPJ INVALIDO (COD. 2)|" + kInvalidSolution,
                  "19" + t +
                      "000023/18|CPF/CNPJ VAZIO OU FORNECEDOR NÃO INFORMADO NA LICITAÇÃO "
                      "(COD. 4)|" +
                      kNoSupplierSolution,
                  "19" + t + "0002/18|CPF/CNPJ INVALIDO (COD. 2)|" + kInvalidSolution,
                  "19" + t +
                      "PROC-2018/000003/A|CPF/CNPJ VAZIO OU FORNECEDOR NÃO INFORMADO NA "
                      "LICITAÇÃO (COD. 4)|" +
                      kNoSupplierSolution,
                  "19" + t +
                      "PROC-2018/000003/A|CPF/CNPJ VAZIO OU PARECER NÃO INFORMADO NA "
                      "LICITAÇÃO (COD. 4)|" +
                      kNoResponsibleSolution,
              }));
}

} // namespace
} // namespace tcerj::test
