// Golden tests of the procurement files (all but the waivers): one purchasing module with
// procurements in and out of the month, of entity 1, of no entity and of entity 2, and the
// codes and documents their checks look at.
#include "procurement_test_support.h"

#include <algorithm>

namespace tcerj::test {
namespace {

using namespace procurement;

// Expected solution texts for error 19 (ConvLict.txt) and error 45 (PartLic.txt). They differ at
// the end: the second closes the quote and adds a space. Rows are compared byte for byte, so each
// text must match its file exactly.
constexpr const char* kSolution19 =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES";
constexpr const char* kSolution45 =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ";
// Solution text for errors 57 and 58, the modality and the criterion that have no court code.
constexpr const char* kSolutionCodes = "INFORME NO MODULO COMPRAS OS DADOS DA LICITAÇÃO";

// Shared registers. Supplier 2's document has a wrong check digit and supplier 4 has no document;
// ConvLict.txt logs both as error 19, while suppliers 1 and 3 pass. Cost centre 10 belongs to
// entity 1, 11 has no entity, and 20 and 21 belong to entity 2 with destinations D2 and D3.
void addRegisters(SigfisFixture& fx) {
    addOtherEntity(fx);
    addSupplier(fx, 1, "Papelaria Central Ltda", "11.222.333/0001-81", "PAPELARIA CENTRAL");
    addSupplier(fx, 2, "José d'Ávila \"ME\"", "123.456.789-00"); // a wrong check digit
    addSupplier(fx, 3, "Diário Oficial do Município", "111.444.777-35",
                "DIÁRIO OFICIAL DO MUNICÍPIO DE VALE SERRANO - EDIÇÃO EXTRA");
    addSupplier(fx, 4, "Jornal O Serrano", nullptr, "JORNAL O SERRANO"); // no document
    // One product description has quotes and a CRLF, and product 003 has no unit.
    addProduct(fx, "001", "Papel A4 \"chamex\"\r\n500 folhas", "RESMA");
    addProduct(fx, "002", "Caneta esferográfica azul", "UN");
    addProduct(fx, "003", "Grampeador", nullptr);
    addCostCentre(fx, 10, 1, "D1");
    addCostCentre(fx, 11, nullptr, nullptr); // a cost centre of no entity
    addCostCentre(fx, 20, 2, "D2");
    addCostCentre(fx, 21, 2, "D3");
    // Supplier 1 has two certificates, the second with no end date or description. Supplier 3's
    // certificate has a 36-character number and a description with quotes and a line break.
    addCertificate(fx, 1, "01", Date{2018, 1, 10}, "CND-123/2018", Date{2018, 7, 10},
                   "Certidão INSS");
    addCertificate(fx, 1, "05", Date{2018, 2, 1}, "FGTS 9", nullptr, nullptr);
    addCertificate(fx, 3, "99", march(1), std::string(36, 'X'), Date{2018, 12, 31},
                   "Certidão \"negativa\"\r\nde débitos municipais e estaduais");
}

// 1: a unit-price procurement whose first publication was in February.
void addUnitPriceProcurement(SigfisFixture& fx) {
    // The notice date lies in February and carries a time part; closing, holding, award and
    // approval all fall in March.
    addProcurement(fx, {.numlic = 1,
                        .proclic = "000001/18",
                        .closed = march(10),
                        .object = "Aquisição de \"material\"\r\nde expediente",
                        .process = 7,
                        .value = money("12345.67"),
                        .approved = march(12),
                        .notice = DateTime{Date{2018, 2, 20}, 37'800'000},
                        .held = march(9),
                        .awarded = march(11)});
    // Two execution kinds for the same procurement, one of them NULL.
    addExecutionKind(fx, 1, "Tarefa");
    addExecutionKind(fx, 1, nullptr);
    // Four publications: one in February, two on March 1 to vehicles 4 and 3, and one with no
    // date. The vehicle is a supplier code.
    addPublication(fx, 1, Date{2018, 2, 21}, 3, "Diário Oficial\r\ndo Município");
    addPublication(fx, 1, march(1), 4, "JORNAL O SERRANO");
    addPublication(fx, 1, march(1), 3, "Diário \"Oficial\"");
    addPublication(fx, 1, nullptr, 4, "SEM DATA");
    // Supplier 1 wins both lots, with a three-decimal price on lot 2 (3 × 100.125 = 300.375).
    // Supplier 2 quotes the same items, loses lot 1 at price 0 and leaves SUBEM NULL on lot 2.
    addQuote(fx, {.numlic = 1,
                  .product = "001",
                  .codif = 1,
                  .lot = 1,
                  .item = 1,
                  .quantity = money("10.5"),
                  .won = 1,
                  .price = money("2.5")});
    addQuote(fx, {.numlic = 1,
                  .product = "002",
                  .codif = 1,
                  .lot = 2,
                  .item = 2,
                  .quantity = money("3"),
                  .won = 1,
                  .price = money("100.125")});
    addQuote(fx, {.numlic = 1,
                  .product = "001",
                  .codif = 2,
                  .lot = 1,
                  .item = 1,
                  .quantity = money("10.5"),
                  .won = 0,
                  .price = money("0")});
    addQuote(fx, {.numlic = 1,
                  .product = "002",
                  .codif = 2,
                  .lot = 2,
                  .item = 2,
                  .quantity = money("3"),
                  .won = nullptr,
                  .price = money("110")});
    // Participants with statuses A and P; supplier 2's name keeps its apostrophe and quotes.
    addParticipant(fx, 1, 1, "Papelaria Central Ltda", "A");
    addParticipant(fx, 1, 2, "José d'Ávila \"ME\"", "P");
}

// 2: judged globally, two final lots (one without a name), no publication, approved by
// COMP 4, no value.
void addGlobalProcurement(SigfisFixture& fx) {
    // Modality CCO2 with a global criterion, and no process, value, object or holding date.
    addProcurement(fx, {.numlic = 2,
                        .proclic = "000002/18",
                        .modlic = "CCO2",
                        .criterion = "Menor Preco Global",
                        .closed = march(15),
                        .approved = march(20),
                        .notice = march(1),
                        .comp = 4,
                        .awarded = march(14)});
    addExecutionKind(fx, 2, "Empreitada por Preço Global");
    // Only lot 00000001 gets a name, so lot 2 has none.
    addLotName(fx, 2, "00000001", "Lote de papelaria");
    // Supplier 1 wins lot 1 with products 001 and 002 and lot 2 with product 003. Supplier 3 loses
    // both lots and has no price on lot 2.
    addQuote(fx, {.numlic = 2,
                  .product = "001",
                  .codif = 1,
                  .lot = 1,
                  .item = 1,
                  .quantity = money("5"),
                  .won = 1,
                  .price = money("40")});
    addQuote(fx, {.numlic = 2,
                  .product = "002",
                  .codif = 1,
                  .lot = 1,
                  .item = 2,
                  .quantity = money("2.5"),
                  .won = 1,
                  .price = money("30")});
    addQuote(fx, {.numlic = 2,
                  .product = "003",
                  .codif = 1,
                  .lot = 2,
                  .item = 3,
                  .quantity = money("1"),
                  .won = 1,
                  .price = money("300.5")});
    addQuote(fx, {.numlic = 2,
                  .product = "001",
                  .codif = 3,
                  .lot = 1,
                  .item = 1,
                  .quantity = money("5"),
                  .won = 0,
                  .price = money("45")});
    addQuote(fx, {.numlic = 2,
                  .product = "003",
                  .codif = 3,
                  .lot = 2,
                  .item = 3,
                  .quantity = money("1"),
                  .won = 0,
                  .price = nullptr});
    // Stored lot totals are not derived from the items. Supplier 1's lot 1 holds 500.00, while its
    // items give 5 × 40 + 2.5 × 30 = 275; lot 2's 300.50 does match 1 × 300.5. Supplier 3's lot 2
    // total is NULL.
    addLotTotal(fx, 2, 1, 1, money("500.00"));
    addLotTotal(fx, 2, 1, 2, money("300.50"));
    addLotTotal(fx, 2, 3, 1, money("600"));
    addLotTotal(fx, 2, 3, 2, nullptr);
    addParticipant(fx, 2, 1, "Papelaria Central Ltda", "A");
    // Supplier 3 takes part under a name shorter than its register name.
    addParticipant(fx, 2, 3, "Diário Oficial", "P");
}

// 3: closed in February, approved on the month's last day; modality and criterion outside
// the court's tables (the accent makes the criterion unknown), a negative value and an
// object longer than its field.
void addOddProcurement(SigfisFixture& fx) {
    // Ten copies of a 43-character phrase, with double spaces and a backslash, give 430
    // characters.
    std::string object;
    for (int i = 0; i < 10; ++i)
        object += "Reforma  da escola \\ municipal - bloco A/B ";
    // Closed in February yet approved on March 31, with COMP 5 and value -1.5.
    addProcurement(fx, {.numlic = 3,
                        .proclic = "000003/18",
                        .modlic = "LEIL",
                        .criterion = "Menor Preço Unitario",
                        .closed = Date{2018, 2, 28},
                        .object = object,
                        .process = 12,
                        .value = money("-1.5"),
                        .approved = march(31),
                        .notice = Date{2018, 2, 1},
                        .held = Date{2018, 2, 27},
                        .comp = 5,
                        .awarded = Date{2018, 2, 27}});
    addExecutionKind(fx, 3, "Administração Direta");
    addPublication(fx, 3, march(5), 3, "Diário Oficial");
    // No lot or item is given, so both take the Quote default of 1, on cost centre 10.
    addQuote(fx, {.numlic = 3,
                  .product = "003",
                  .codif = 1,
                  .quantity = money("1"),
                  .won = 1,
                  .price = money("10")});
}

// Procurements the files of entity 1 must leave out, or take only in part.
void addOtherProcurements(SigfisFixture& fx) {
    // 6: closed and approved in April; published in February and April
    addProcurement(fx, {.numlic = 6,
                        .proclic = "000006/18",
                        .closed = Date{2018, 4, 1},
                        .approved = Date{2018, 4, 1},
                        .notice = march(2),
                        .awarded = Date{2018, 3, 30}});
    // This quote is left to the defaults: product 001, cost centre 10, lot and item 1.
    addQuote(fx, {.numlic = 6, .codif = 1, .quantity = money("1"), .won = 1, .price = money("1")});
    addParticipant(fx, 6, 1, "Papelaria Central Ltda", "A");
    addPublication(fx, 6, Date{2018, 4, 2}, 3, "ABRIL");
    addPublication(fx, 6, Date{2018, 2, 28}, 3, "FEVEREIRO");
    // 7: not awarded: only its items, participants and publications go
    addProcurement(fx, {.numlic = 7,
                        .proclic = "000007/18",
                        .closed = march(31),
                        .approved = march(31),
                        .notice = march(5)});
    // Supplier 2 loses at a four-decimal price.
    addQuote(fx, {.numlic = 7,
                  .product = "002",
                  .codif = 2,
                  .quantity = money("4"),
                  .won = 0,
                  .price = money("1.2345")});
    addParticipant(fx, 7, 2, "José d'Ávila \"ME\"", "P");
    addPublication(fx, 7, march(31), 4, "JORNAL O SERRANO");
    // 9: on a cost centre of no entity: only the files that take those
    addProcurement(fx, {.numlic = 9,
                        .proclic = "000009/18",
                        .closed = march(20),
                        .approved = march(21),
                        .notice = march(2),
                        .awarded = march(19)});
    // Cost centre 11 has no entity, and the winning price is zero.
    addQuote(fx, {.numlic = 9,
                  .centre = 11,
                  .product = "003",
                  .codif = 4,
                  .quantity = money("2"),
                  .won = 1,
                  .price = money("0")});
    addParticipant(fx, 9, 4, "Jornal O Serrano", "A");
    addPublication(fx, 9, march(22), 4, "JORNAL O SERRANO");
    // 8 and 10: entity 2, destinations D2 and D3
    for (int numlic : {8, 10}) {
        // Both share the same dates and entity 2; only their cost centre, and so their
        // destination, tells them apart.
        addProcurement(fx, {.numlic = numlic,
                            .proclic = numlic == 8 ? "000008/18" : "000010/18",
                            .closed = march(20),
                            .approved = march(20),
                            .notice = march(1),
                            .awarded = march(19),
                            .entity = 2});
        addQuote(fx, {.numlic = numlic,
                      .centre = numlic == 8 ? 20 : 21,
                      .codif = 1,
                      .quantity = money("1"),
                      .won = 1,
                      .price = money("9")});
        addParticipant(fx, numlic, 1, "Papelaria Central Ltda", "A");
        addPublication(fx, numlic, march(21), 3, "DOM");
    }
}

// Builds a log row in the form the report holds: sequence, file, record id, error and solution
// joined by pipes, e.g. 19|ConvLict.txt|2|CPF/CNPJ INVALIDO (COD. 2)|followed by the solution.
std::string errorRow(int seq, const char* file, const std::string& id, const std::string& error,
                     const std::string& solution) {
    return std::to_string(seq) + "|" + file + "|" + id + "|" + error + "|" + solution;
}

// Keeps, in log order, every logged row that contains the file name with a pipe on each side.
std::vector<std::string> errorsOf(SigfisFixture& fx, const std::string& file) {
    std::vector<std::string> out;
    for (const auto& row : loggedErrors(fx.frame()))
        if (row.find("|" + file + "|") != std::string::npos)
            out.push_back(row);
    return out;
}

// Each file is first run on an empty database. Then all the purchasing rows go in, and each output
// is compared with its golden file, together with the file's state and record count.
TEST(ProcurementFiles, WriteTheMonthsProcurementsWithTheirChecks) {
    SigfisFixture fx;
    for (const auto& f : procurementFiles())
        fx.select({f.c_str()});
    for (const auto& f : procurementFiles()) {
        // With no rows, each file writes nothing and is reported Empty.
        EXPECT_FALSE(fx.run(f).has_value()) << f;
        EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty) << f;
    }

    addRegisters(fx);
    addUnitPriceProcurement(fx);
    addGlobalProcurement(fx);
    addOddProcurement(fx);
    addOtherProcurements(fx);

    // records is text, as the report holds the count.
    struct Expected {
        const char* file;
        const char* golden;
        sigfis::FileState state;
        const char* records;
    };
    const std::vector<Expected> cases = {
        {"Licitaca.txt", "Licitaca.expected", sigfis::FileState::WithErrors, "3"},
        {"ConvLict.txt", "ConvLict.expected", sigfis::FileState::WithErrors, "5"},
        {"PubLic.txt", "PubLic.expected", sigfis::FileState::Written, "4"},
        {"ItemLic.txt", "ItemLic.expected", sigfis::FileState::Written, "6"},
        {"PartLic.txt", "PartLic.expected", sigfis::FileState::WithErrors, "5"},
        {"CpartLic.txt", "CpartLic.expected", sigfis::FileState::Written, "5"},
        {"Cotacao.txt", "Cotacao.expected", sigfis::FileState::Written, "9"},
    };
    // Files run in the list's order; SCOPED_TRACE names the file in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        expectGolden(c.golden, fx.run(c.file));
        EXPECT_EQ(fx.frame().report().files.back().state, c.state);
        EXPECT_EQ(fx.frame().report().files.back().records, c.records);
    }

    // Only procurement 3 is logged, once for its modality and once for its accented criterion,
    // both keyed by its PROCLIC.
    EXPECT_EQ(errorsOf(fx, "Licitaca.txt"),
              (std::vector<std::string>{
                  errorRow(57, "Licitaca.txt", "000003/18",
                           "MODALIDADE DE LICITAÇÃO SEM CÓDIGO NO TCE (LEIL)", kSolutionCodes),
                  errorRow(58, "Licitaca.txt", "000003/18",
                           "CRITÉRIO DE JULGAMENTO SEM CÓDIGO NO TCE (Menor Preço Unitario)",
                           kSolutionCodes)}));
    // Suppliers 2 (wrong check digit) and 4 (no document) are keyed by their code; suppliers 1 and
    // 3 pass.
    EXPECT_EQ(errorsOf(fx, "ConvLict.txt"),
              (std::vector<std::string>{
                  errorRow(19, "ConvLict.txt", "2", "CPF/CNPJ INVALIDO (COD. 2)", kSolution19),
                  errorRow(19, "ConvLict.txt", "4", "CPF/CNPJ INVALIDO (COD. 4)", kSolution19)}));
    // Twice the same participant: logged once, and the file is marked with errors.
    EXPECT_EQ(errorsOf(fx, "PartLic.txt"),
              (std::vector<std::string>{
                  errorRow(45, "PartLic.txt", "2", "CPF/CNPJ INVALIDO (COD. 2)", kSolution45)}));
}

// A procurement with neither a modality nor a judgement criterion is still sent: Licitaca.txt
// logs the missing modality, and ItemLic.txt declares its items one by one (a missing
// criterion is not "global"), as Cotacao.txt sends their quotes.
TEST(ProcurementFiles, AProcurementWithoutModalityOrCriterionIsNotLost) {
    // Only the three files this case looks at are selected.
    SigfisFixture fx;
    fx.select({"Licitaca.txt", "ItemLic.txt", "Cotacao.txt"});
    addRegisters(fx);
    // The NULL modality and criterion override the Procurement defaults, PP01 and unit price.
    addProcurement(fx, {.numlic = 9,
                        .proclic = "000009/18",
                        .modlic = nullptr,
                        .criterion = nullptr,
                        .closed = march(15),
                        .approved = march(20),
                        .notice = march(1),
                        .awarded = march(14)});
    // Two items on separate lots, both won by supplier 1.
    for (int item = 1; item <= 2; ++item)
        addQuote(fx, {.numlic = 9,
                      .product = item == 1 ? "001" : "002",
                      .codif = 1,
                      .lot = item,
                      .item = item,
                      .quantity = money("2"),
                      .won = 1,
                      .price = money("10")});

    // Counts LF bytes, one per record; a run with no output counts as zero lines.
    const auto countLines = [](const std::optional<std::string>& bytes) {
        return bytes ? std::count(bytes->begin(), bytes->end(), '\n') : 0;
    };
    EXPECT_EQ(countLines(fx.run("Licitaca.txt")), 1);
    EXPECT_EQ(errorsOf(fx, "Licitaca.txt").size(), 2u); // no modality, no criterion: both logged
    // Two lines, one per item, rather than one per lot.
    EXPECT_EQ(countLines(fx.run("ItemLic.txt")), 2);
    EXPECT_EQ(countLines(fx.run("Cotacao.txt")), 2);
}

// Any entity but 1 takes only the cost centres of the destination unit typed on the form.
TEST(ProcurementFiles, AnotherEntityTakesOnlyItsDestinationUnit) {
    // Entity 2 with destination D2 must keep procurement 8 (cost centre 20, D2) and drop
    // procurement 10 (cost centre 21, D3). The others sit on entity 1's centre or on the centre
    // with no entity, so every line must name procurement 8.
    SigfisFixture fx;
    for (const auto& f : procurementFiles())
        fx.select({f.c_str()});
    addRegisters(fx);
    addUnitPriceProcurement(fx);
    addOtherProcurements(fx);
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.entity = 2; });
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.destinationUnit = "D2"; });
    for (const auto& f : procurementFiles()) {
        // The waiver file is left out of this check.
        if (f == "Dispensa.TXT")
            continue;
        SCOPED_TRACE(f);
        const auto bytes = fx.run(f);
        ASSERT_TRUE(bytes.has_value());
        for (const auto& line : splitLines(*bytes)) {
            // Every record must belong to procurement 8, and none to procurement 10.
            EXPECT_NE(line.find("000008/18"), std::string::npos) << line;
            EXPECT_EQ(line.find("000010/18"), std::string::npos) << line;
        }
        // The destination reaches the last echoed statement as a bound parameter, not as text
        // inside the SQL.
        EXPECT_NE(fx.events().echoes.back().find("destino = ?"), std::string::npos);
    }
    // A quote in the typed text stays a value (the form allows no more than the column's 9).
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.destinationUnit = "D2' OR '1"; });
    // No destination equals the whole typed text, so nothing matches and no file is written.
    EXPECT_FALSE(fx.run("Licitaca.txt").has_value());
}

} // namespace
} // namespace tcerj::test
