// Texts that try to break the procurement records: line breaks, quotes, characters the code
// page lacks, values longer than their fields. Every record keeps its layout's length.
#include "catalog_test_support.h"
#include "common/utf8.h"
#include "procurement_test_support.h"

namespace tcerj::test {
namespace {

using namespace procurement;

// Packs into one value what a record writer has to survive: double and single quotes, a CRLF, a
// lone CR and a lone LF, a tab, an emoji and other characters outside a single-byte code page, and
// a C1 control character.
constexpr const char* kNasty = "Nome \"entre aspas\" d'Ávila\r\nsegunda\rlinha\n😀 中文 Ω\t–\u0081";

// Appends kNasty whole, never in part, while the running count from utf8::length stays within
// characters. The result is at most that long, and it is empty when characters is below kNasty's
// own length: nasty(100) holds as many whole copies as fit in 100 characters.
std::string nasty(std::size_t characters) {
    std::string text;
    while (utf8::length(text) + utf8::length(kNasty) <= characters)
        text += kNasty;
    return text;
}

// Selects every procurement file, puts hostile text into the request, the month, the entity and
// every table the files read, and then checks each file's output record by record.
TEST(ProcurementFilesHostile, EveryRecordKeepsItsLayoutsLength) {
    SigfisFixture fx;
    for (const auto& f : procurementFiles())
        fx.select({f.c_str()});
    // Hostile text also goes into the request and month fields, which do not come from the
    // database tables.
    fx.changeRequest(
        [](sigfis::GenerationRequest& r) { r.responsible.termStart = "\r\n01/0'1/2017\"😀"; });
    fx.changeMonth([](sigfis::MonthContext& m) { m.unitCode = "1'\r\n2"; });
    auto& db = fx.db();
    // Entity 1's authority CPF gets a quote, a line break and an emoji as well.
    db.execute("UPDATE TABEMPRESA SET CPF_AUTORID = ? WHERE EMPRESA = 1", {"1'1\r\n😀"});
    addSupplier(fx, 1, nasty(100), "11'\r\n333/0001-81", nasty(100));
    addSupplier(fx, 2, "\r\n", "😀中\"'", "\n");
    addCostCentre(fx, 10, 1, "D1");
    addProduct(fx, "001", nasty(60), "\r\n😀'\"");
    addCertificate(fx, 1, "\r\n", march(1), nasty(36), nullptr, nasty(100));
    addCertificate(fx, 2, "😀", nullptr, "'", march(2), "\"");
    addLotName(fx, 1, "00000001", nasty(60));

    // a global procurement (whose lot has a hostile name) and a waiver, numbered with line
    // breaks and quotes; a commitment without procurement and a register entry
    const std::vector<std::pair<int, const char*>> procurements = {{1, "PP01"}, {2, "DIS1"}};
    for (const auto& [numlic, modlic] : procurements) {
        // For procurement 1 this gives the digit 1 followed by a quote, a CRLF, an emoji and a
        // double quote.
        const std::string number = std::to_string(numlic) + "'\r\n😀\"";
        // Extreme values: a 1024-character object, a 70-character legal basis and a negative value
        // with thirteen integer digits.
        addProcurement(fx, {.numlic = numlic,
                            .proclic = number,
                            .modlic = modlic,
                            .criterion = numlic == 1 ? "\r\nGLOBAL'\"😀" : "\n",
                            .closed = march(10),
                            .object = nasty(1024),
                            .process = numlic,
                            .value = money("-9999999999999.99"),
                            .approved = march(10),
                            .notice = march(1),
                            .held = march(1),
                            .awarded = march(9),
                            .legalBasis = nasty(70)});
        addExecutionKind(fx, numlic, "\r\n😀'");
        addPublication(fx, numlic, march(2), 1, nasty(120));
        // Suppliers 1 and 2 each get a winning quote, a participant and a lot total, with
        // quantities and prices carrying more than two decimals.
        for (int codif : {1, 2}) {
            addQuote(fx, {.numlic = numlic,
                          .codif = codif,
                          .lot = 1,
                          .item = 1,
                          .quantity = money("123456789012.345"),
                          .won = 1,
                          .price = money("-12345678901.2345")});
            addParticipant(fx, numlic, codif, nasty(100), "\r");
            addLotTotal(fx, numlic, codif, 1, money("-9999999999999.99"));
        }
    }
    addAllocationLine(fx, {.ficha = 1});
    db.execute("INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM, PRODU, INCISO, PROC, "
               "LICIT) VALUES (1, 1, 2, ?, 1, ?, ?, ?, 'DISPENSA')",
               {march(3), nasty(2000), "\r\n'\"😀中", "'\r\n😀"});
    db.execute("INSERT INTO DISPINEX (CODIGO, NUMDISP, MODALIDADE, DT_INICIO, OBJETO, "
               "BALSE_LEGAL, VALOR, VEIC_PUBL, CPF_RESP, EMPRESA) "
               "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
               {"\r\n'😀\"", "\r\n", march(4), nasty(255), "\r\n", -1e13, nasty(120), "\r\n'"});
    db.execute("INSERT INTO PARTDISP (CODIGO, ITEM, CODIF, CADPRO) VALUES (1, 1, 1, '001')");

    for (const auto& name : procurementFiles()) {
        const std::size_t length = layoutLength(name);
        const auto bytes = fx.run(name);
        // Every file must write something from these rows. ASSERT stops at the first file that
        // writes nothing, because the checks below need its bytes.
        ASSERT_TRUE(bytes.has_value()) << name;
        // The last record must be ended by a CRLF too.
        ASSERT_EQ(bytes->substr(bytes->size() - 2), "\r\n") << name;
        const auto lines = splitLines(*bytes);
        EXPECT_FALSE(lines.empty()) << name;
        for (const auto& line : lines) {
            // size() counts bytes, so the layout length must hold in bytes once the writer has
            // encoded the hostile characters, and no CR or LF may survive inside a record.
            EXPECT_EQ(line.size(), length) << name << ": [" << line << "]";
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name;
        }
    }
}

} // namespace
} // namespace tcerj::test
