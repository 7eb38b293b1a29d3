/*
 * Checks the inspector and works files that the generator writes against their expected texts, on
 * one database shared by the whole suite. SetUpTestSuite chooses the five files once and fills the
 * inspector, works, inspector-assignment, measurement and contract tables with rows that differ in
 * entity, date and which columns are null. Each file test runs one file through the fixture,
 * compares the text it returns with a golden file, then checks the state of the last report entry.
 * The last two tests change the request and then undo part of that change, because every test in
 * the suite shares the fixture.
 */
#include "contracts_test_support.h"
#include "sigfis/catalog.h"

#include <fstream>

using namespace tcerj::test::contracts; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// One row of CADOBRA. Only number must be given: entity defaults to 1 and every other column to a
// null parameter, so a case sets only the columns it needs. The designated initializers below must
// name members in this declaration order.
struct Works {
    const char* number;
    int entity = 1;
    db::Param registered = nullptr;
    db::Param description = nullptr;
    db::Param term = nullptr;
    db::Param situationOn = nullptr;
    db::Param accepted = nullptr;
    db::Param started = nullptr;
    db::Param situation = nullptr;
    db::Param value = nullptr;
    db::Param procurement = nullptr;
    db::Param justification = nullptr;
    db::Param contract = nullptr;
    db::Param location = nullptr;
    db::Param postcode = nullptr;
    db::Param district = nullptr;
    db::Param function = nullptr;
    db::Param kind = nullptr;
    db::Param unit = nullptr;
    db::Param quantity = nullptr;
};

// The value list matches the column list position by position, with registered going to DATA. A
// new field must therefore go into both lists at the same place.
void addWorks(SigfisFixture& fx, const Works& w) {
    fx.db().execute(
        "INSERT INTO CADOBRA (EMPRESA, NUMERO, DATA, DESCRICAO, PRAZO, DTSITU, DATAREC, DATAINI, "
        "SITUACAO, VALOR, NUMLIC, JUSTIFICATIVA, CONTRATO, LOCALIZACAO, CEP, BAIRRO, FUNCAO, "
        "TIPO, UNIDADE, QUANT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {w.entity,      w.number,        w.registered, w.description, w.term,
         w.situationOn, w.accepted,      w.started,    w.situation,   w.value,
         w.procurement, w.justification, w.contract,   w.location,    w.postcode,
         w.district,    w.function,      w.kind,       w.unit,        w.quantity});
}

class WorksFiles : public SharedSigfisFixture {
protected:
    // Runs once for the suite, so every test sees these rows and the same request. A test that
    // changes the request must put it back for the tests after it.
    static void SetUpTestSuite() {
        createFixture();
        auto& f = fx();
        f.select({"Fiscal.txt", "Obra.txt", "ObraFis.txt", "ObraMed.txt", "ObraContrato.txt"});
        auto& db = f.db();
        // Inspectors: all of them are sent, whatever the month.
        db.execute("INSERT INTO CADFISCAL (CODIGO, NOME, CREA, CPF) VALUES "
                   "('F001', 'ENG. JOSÉ D''ÁVILA', 'RJ-123456/D', '111.444.777-35')");
        // An inspector with only a code, so every other column is null.
        db.execute("INSERT INTO CADFISCAL (CODIGO) VALUES ('F002')");
        // A code that sorts before F001, with a CPF column that holds letters instead of digits.
        db.execute("INSERT INTO CADFISCAL (CODIGO, NOME, CPF) VALUES ('A000', 'ANA', 'ISENTO')");

        // The fully filled work. It has CRLF line breaks inside text, accented letters, a long
        // justification, a situation with a leading space and a fractional quantity.
        addWorks(f, {.number = "0001/18",
                     .registered = Date{2018, 3, 10},
                     .description = "PAVIMENTAÇÃO DA RUA\r\nDAS FLORES",
                     .term = 180,
                     .situationOn = Date{2018, 3, 12},
                     .started = Date{2018, 3, 15},
                     .situation = " 1",
                     .value = money("350000"),
                     .procurement = "12/2018",
                     .justification =
                         "Obra necessária para o escoamento das águas pluviais;\r\natende a "
                         "reivindicação da associação de moradores do bairro, que há anos "
                         "sofre com alagamentos em toda chuva forte, com perda de bens e risco "
                         "à saúde; a rua é o único acesso à escola municipal e ao posto de "
                         "saúde da região, e o tráfego de ônibus escolares fica interrompido.",
                     .contract = "001/2018",
                     .location = "RUA DAS FLORES, S/N",
                     .postcode = "28600000",
                     .district = "CENTRO",
                     .function = "15451",
                     .kind = "27",
                     .unit = "03",
                     .quantity = money("1.5")});
        // Registered on the last day of March, with a negative quantity and most columns null.
        addWorks(f, {.number = "0002/18",
                     .registered = Date{2018, 3, 31},
                     .kind = "32",
                     .unit = "M2",
                     .quantity = money("-2.25")});
        // Same date as 0001/18 but under entity 2.
        addWorks(f, {.number = "0003/18", .entity = 2, .registered = Date{2018, 3, 10}});
        // Registered in April, a different month from the other works.
        addWorks(f, {.number = "0004/18", .registered = Date{2018, 4, 1}});

        // F001 has an open assignment with no end date; the next row gives A000 an end date on the
        // same work.
        db.execute("INSERT INTO CADOBRAFISCAL (NUMOBRA, NUMFISCAL, DTINI, DTFIM) VALUES "
                   "('0001/18', 'F001', '2018-03-15', NULL)");
        db.execute("INSERT INTO CADOBRAFISCAL (NUMOBRA, NUMFISCAL, DTINI, DTFIM) VALUES "
                   "('0001/18', 'A000', '2018-03-15', '2018-06-30')");
        // An assignment with no dates, for the work of entity 2.
        db.execute("INSERT INTO CADOBRAFISCAL (NUMOBRA, NUMFISCAL) VALUES ('0003/18', 'F001')");

        // A full measurement with the second inspector null and a name whose apostrophe is doubled
        // for SQL.
        db.execute("INSERT INTO CADOBRAMEDICAO (NUMOBRA, NUMMED, DTINI, DTFIM, DTMED, VALOR, "
                   "NOTA, DTNOTA, NUMFISCAL1, NUMFISCAL2, CPF, NOME) VALUES ('0001/18', '01', "
                   "'2018-03-15', '2018-04-13', '2018-04-15', 12345.67, 'NF 1.234/A', "
                   "'2018-04-18', 'F001', NULL, '111.444.777', 'JOSÉ D''ÁVILA')");
        // Bare measurements with only keys, for the March work with null columns and for the April
        // work.
        db.execute("INSERT INTO CADOBRAMEDICAO (NUMOBRA, NUMMED) VALUES ('0002/18', '01')");
        db.execute("INSERT INTO CADOBRAMEDICAO (NUMOBRA, NUMMED) VALUES ('0004/18', '01')");

        // Supplier 1 is the CODIF of every contract below.
        addSupplier(f, 1, "CONSTRUTORA", "12345678000195");
        // Two contracts point to 0001/18. Only 001/2018 equals that work's CONTRATO column.
        for (const char* code : {"001/2018", "000/2018"})
            db.execute("INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, NUMOBRA) VALUES "
                       "(?, 1, 1, '0001/18')",
                       {code});
        // The contract of the April work.
        db.execute("INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, NUMOBRA) VALUES "
                   "('100/2018', 1, 1, '0004/18')");
    }
};

// run returns the file's text when one is produced, and the golden file is compared against it.
TEST_F(WorksFiles, FiscalTxt) {
    expectGolden("Fiscal.expected", fx().run("Fiscal.txt"));
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(WorksFiles, ObraTxt) {
    expectGolden("Obra.expected", fx().run("Obra.txt"));
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(WorksFiles, ObraFisTxt) {
    expectGolden("ObraFis.expected", fx().run("ObraFis.txt"));
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(WorksFiles, ObraMedTxt) {
    expectGolden("ObraMed.expected", fx().run("ObraMed.txt"));
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(WorksFiles, ObraContratoTxt) {
    expectGolden("ObraContrato.expected", fx().run("ObraContrato.txt"));
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
    // This file must also leave no rows in the report log.
    EXPECT_TRUE(fx().frame().report().log.rows().empty());
}

// Checks that the catalog lists the four works files under Works and marks them unavailable. With
// no files chosen, running Obra.txt must give no text and add no report entry.
TEST_F(WorksFiles, WorksFilesAreNeverOfferedAndWriteNothingUnlessChosen) {
    for (const char* file : {"Obra.txt", "ObraFis.txt", "ObraMed.txt", "ObraContrato.txt"}) {
        const auto* entry = sigfis::findCatalogEntry(file);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->listing, sigfis::Listing::Works) << file;
        EXPECT_FALSE(entry->available()) << file;
    }
    fx().changeRequest([](sigfis::GenerationRequest& r) { r.files.clear(); });
    std::filesystem::remove(fx().monthFolder() / "Obra.txt");
    const auto entries = fx().frame().report().files.size();
    EXPECT_FALSE(fx().run("Obra.txt").has_value());
    EXPECT_EQ(fx().frame().report().files.size(), entries);
    // Restores the selection made in SetUpTestSuite for the tests that follow.
    fx().select({"Fiscal.txt", "Obra.txt", "ObraFis.txt", "ObraMed.txt", "ObraContrato.txt"});
}

// The files offered but never filled: chosen, each begins and is dropped at once; with only
// filled files listed it leaves no entry either.
TEST_F(WorksFiles, FilesNeverFilledLeaveNoFile) {
    // Each file is chosen on its own, with a stale copy left in the month folder before it runs.
    const char* files[] = {"Cargo.txt",       "DocDiver.txt",   "MaoObra.txt",     "CertCont.txt",
                           "CertAditivo.txt", "DivFunda.txt",   "MovDivid.txt",    "Bolsa.txt",
                           "Concurso.txt",    "Area.txt",       "ResConc.txt",     "Pessoal.txt",
                           "BenefPen.txt",    "ProvApo.txt",    "Contratamdo.txt", "Termoparc.txt",
                           "TermoCont.txt",   "Prorrogparc.txt"};
    auto& frame = fx().frame();
    for (const char* file : files) {
        fx().select({file});
        std::filesystem::create_directories(fx().monthFolder());
        std::ofstream(fx().monthFolder() / file) << "antigo"; // a file of an earlier run
        // With filledFilesOnly off, the run gives no text but still adds a report entry for this
        // file in state Empty.
        fx().changeRequest([](sigfis::GenerationRequest& r) { r.options.filledFilesOnly = false; });
        EXPECT_FALSE(fx().run(file).has_value()) << file;
        ASSERT_FALSE(frame.report().files.empty());
        EXPECT_EQ(frame.report().files.back().file, file);
        EXPECT_EQ(frame.report().files.back().state, sigfis::FileState::Empty) << file;

        // With filledFilesOnly on, the same run must add no report entry at all.
        fx().changeRequest([](sigfis::GenerationRequest& r) { r.options.filledFilesOnly = true; });
        const auto entries = frame.report().files.size();
        EXPECT_FALSE(fx().run(file).has_value()) << file;
        EXPECT_EQ(frame.report().files.size(), entries) << file;
    }
    // Puts the option back for later tests; the selection stays at the last file of the list.
    fx().changeRequest([](sigfis::GenerationRequest& r) { r.options.filledFilesOnly = false; });
    EXPECT_TRUE(frame.report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
