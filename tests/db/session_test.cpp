/*
 * Exercises the session layer against a small generated installation in a temporary folder:
 * opening the fiscal year's database, failing when it is missing, copying the chart on first
 * start, the month lock, the signatures file and the startup checks. Dialogs are replaced by
 * ScriptedDialogs, so a test fixes the answer to every question and then inspects what was shown
 * or asked. Each test builds its own Installation, so no files or database rows carry over between
 * tests, and a Session is opened before its connection is used.
 */
#include "app/ledger_lock.h"
#include "app/session.h"
#include "app/signatures.h"
#include "app/startup_checks.h"
#include "db/result_set.h"
#include "demo/installation.h"
#include "demo/pe_builder.h"
#include "params/datapacket_io.h"
#include "trial_db_support.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tcerj {
namespace {

// Answers every question the same way and records what was shown.
struct ScriptedDialogs : UserDialogs {
    // The reply every ask call returns; false stands for "Não".
    bool answer = false;
    std::vector<UserMessage> shown;
    std::vector<UserMessage> asked;
    void show(const UserMessage& m) override { shown.push_back(m); }
    // The second argument is ignored; the reply is always answer.
    bool ask(const UserMessage& m, bool) override {
        asked.push_back(m);
        return answer;
    }
};

// An empty-scale installation in a temporary program folder, environment without APPDATA.
struct Installation {
    test::TempFolder folder;
    demo::InstallationPaths paths;
    Installation() {
        demo::GeneratorOptions options;
        options.scale = demo::Scale::Vazia;
        demo::createInstallation(folder.path(), options, false);
        // Paths are computed for the same options.year the installation was created with, so they
        // point at the files just written.
        paths = demo::installationPaths(folder.path(), options.year);
    }
    ZephIni ini() const {
        // Every environment lookup answers with no value, so nothing from the real environment,
        // APPDATA included, reaches the settings.
        return ZephIni(folder.path(),
                       [](std::string_view) { return std::optional<std::string>(); });
    }
};

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // Truncating drops any earlier content, so the file holds exactly the given bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(Session, OpensTheInstallationAndReadsTheFiscalYear) {
    Installation inst;
    Session session = Session::open(inst.ini());
    EXPECT_EQ(session.fiscalYear(), "2018");
    // The connection succeeds for the year's database file name and fails for the previous year's
    // name.
    EXPECT_TRUE(testConnect(inst.ini(), "ZEPH2018.FDB", "D"));
    EXPECT_FALSE(testConnect(inst.ini(), "ZEPH2017.FDB", "D"));
}

TEST(Session, MissingDatabaseEndsTheProgramWithItsMessage) {
    Installation inst;
    // Deleting the database after the installation is built makes Session::open throw instead of
    // opening it.
    std::filesystem::remove(inst.paths.database);
    try {
        Session::open(inst.ini());
        FAIL() << "expected DatabaseNotFound";
    } catch (const DatabaseNotFound& e) {
        EXPECT_STREQ(e.what(),
                     "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    }
}

TEST(Session, FirstStartCopiesTheChartOnceAndNeverReplacesIt) {
    Installation inst;
    DataPacket chart(std::vector<FieldDef>{stringField("ANO", 4), stringField("CODIGO", 30)});
    chart.setValue(chart.appendRow(), "CODIGO", Cell(std::string("1.1.1.1.1.00.00")));
    // The source chart in the definitions folder gets one row, and the working copy in the year
    // folder is deleted so the next open counts as a first start.
    saveDataPacketFile(chart, inst.paths.tabdef / ArqPlanoOrigemXML);

    const auto working = inst.folder.path() / "ZEPH_8" / "ARQ2018" / ArqPlanoXML;
    std::filesystem::remove(working);
    {
        Session session = Session::open(inst.ini());
        // A successful copy leaves no opening notes.
        EXPECT_TRUE(session.openingNotes().empty());
    }
    EXPECT_EQ(loadDataPacketFile(working).rowCount(), 1u);

    chart.appendRow(); // a newer chart in the definitions folder
    saveDataPacketFile(chart, inst.paths.tabdef / ArqPlanoOrigemXML);
    Session again = Session::open(inst.ini());
    // The working copy keeps its single row although the source now has two, so an existing chart
    // is not overwritten.
    EXPECT_EQ(loadDataPacketFile(working).rowCount(), 1u);
}

TEST(LedgerLock, MonthsUpToTheLockDateAreLocked) {
    Installation inst;
    Session session = Session::open(inst.ini());
    auto& db = session.connection();
    // Locks company 1 through 31 March 2018.
    db.execute("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = 1", {Date{2018, 3, 31}});
    struct Case {
        const char* entity;
        const char* month;
        bool locked;
    };
    // Months 01 and 03 fall on or before the lock date and 04 after it; an unknown company and an
    // entity text carrying SQL syntax match no company, so neither is locked.
    for (const Case c : {Case{"1", "01", true}, Case{"1", "03", true}, Case{"1", "04", false},
                         Case{"999", "01", false}, Case{"1 OR 1=1", "01", false}}) {
        ScriptedDialogs dialogs;
        EXPECT_EQ(isMonthLocked(db, c.entity, c.month, "2018", dialogs), c.locked)
            << c.entity << " " << c.month;
        // A locked month shows exactly one message; an open month shows none.
        ASSERT_EQ(dialogs.shown.size(), c.locked ? 1u : 0u);
        if (c.locked) {
            EXPECT_EQ(dialogs.shown[0].title, "Procedimento Bloqueado");
            EXPECT_EQ(dialogs.shown[0].text, "Mês já fechado ou enviado ao TCE!!!");
        }
    }
    // With the lock date cleared for every company, no month is locked.
    db.execute("UPDATE TABEMPRESA SET TRAVADIARIO = NULL");
    ScriptedDialogs dialogs;
    EXPECT_FALSE(isMonthLocked(db, "1", "01", "2018", dialogs));
}

TEST(Signatures, CreatesTheFileAndFiltersByTheNumericEntityCode) {
    test::TempFolder folder;
    ScriptedDialogs no;
    // With no signatures file the user is asked once, and the file exists afterwards.
    EXPECT_TRUE(hasSignature(folder.path(), "0012", no)); // "Não": print without them
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(no.asked[0].title, "Definir Assinaturas?");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / kSignatureFile));

    ScriptedDialogs yes;
    yes.answer = true;
    // With the answer yes the result is false while no row matches the company.
    EXPECT_FALSE(hasSignature(folder.path(), "12", yes));

    DataPacket signatures = loadDataPacketFile(folder.path() / kSignatureFile);
    // The code is stored without leading zeros, the form signatureEntityKey produces.
    signatures.setValue(signatures.appendRow(), "COD_EMPRESA", Cell(std::string("12")));
    saveDataPacketFile(signatures, folder.path() / kSignatureFile);
    ScriptedDialogs none;
    // "0012" reduces to "12", so the stored row is found and no question is asked.
    EXPECT_TRUE(hasSignature(folder.path(), "0012", none));
    EXPECT_TRUE(none.asked.empty());
    // Leading zeros are dropped, and a code without them comes back unchanged.
    EXPECT_EQ(signatureEntityKey("0007"), "7");
    EXPECT_EQ(signatureEntityKey("7"), "7");
}

TEST(StartupChecks, DefinitionsVersionGatesTheRest) {
    Installation inst;
    Session session = Session::open(inst.ini());
    // One below the required script number ends the program.
    session.connection().execute("UPDATE VERSAO SET NROSCRIPT = 8006");
    StartupReport report = runStartupChecks(session, inst.folder.path());
    EXPECT_TRUE(report.endProgram);
    ASSERT_EQ(report.checks.size(), 2u); // the sibling programs are not looked at

    session.connection().execute("UPDATE VERSAO SET NROSCRIPT = 8007");
    // With the number at 8007, both sibling programs are written with version data before the
    // checks run again.
    writeBytes(inst.folder.path() / kDefUpdateProgram,
               buildVersionedPe({false, {8, 0, 0, 183}, true}));
    writeBytes(inst.folder.path() / kLedgerProgram,
               buildVersionedPe({true, {8, 2, 11, 6445}, true}));
    report = runStartupChecks(session, inst.folder.path());
    EXPECT_FALSE(report.endProgram);
    // The two extra checks are the two sibling programs, which are only looked at once the version
    // gate passes.
    EXPECT_EQ(report.checks.size(), 4u);
}

TEST(StartupChecks, SiblingProgramVersions) {
    test::TempFolder folder;
    writeBytes(folder.path() / kDefUpdateProgram, buildVersionedPe({false, {8, 1, 0, 0}, true}));
    StartupCheck old =
        checkSiblingProgram(folder.path(), kDefUpdateProgram, kMinimumDefUpdateVersion, "2018");
    EXPECT_FALSE(old.passed); // 8.1.0.0 gives 8100, below 800183
    ASSERT_EQ(old.messages.size(), 1u);
    EXPECT_NE(old.messages[0].text.find("Versão Atual: \"8100\""), std::string::npos);

    StartupCheck missing =
        checkSiblingProgram(folder.path(), kLedgerProgram, kMinimumLedgerVersion, "2018");
    EXPECT_FALSE(missing.passed);
    ASSERT_EQ(missing.messages.size(), 2u); // not found, then the version of "0"
    EXPECT_EQ(missing.messages[0].text,
              "O Arquivo Diario PCASP não foi encontrado.\r\rAtualize seu sistema.");
    EXPECT_EQ(missing.messages[1].text,
              "Necessário atualizar o Módulo \"Diário\" antes de continuar.\r\rVersão Atual: "
              "\"0\"");
}

TEST(StartupChecks, CourtCodesMoveOnlyWhileNoBudgetLineHasOne) {
    Installation inst;
    Session session = Session::open(inst.ini());
    auto& db = session.connection();
    // The new budget line has its court code in BALCO_TCE and none in COD_TCE.
    db.execute("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO_TCE) VALUES (1, 1, '3.1.90.11')");
    runStartupChecks(session, inst.folder.path());
    auto rows = db.query("SELECT COD_TCE, BALCO_TCE FROM DESDIS WHERE FICHA = 1");
    ASSERT_TRUE(rows.next());
    // No line had a COD_TCE, so the startup checks moved the value from BALCO_TCE into COD_TCE and
    // left BALCO_TCE null.
    EXPECT_EQ(rows.textTrimmed(0).value_or(""), "3.1.90.11");
    EXPECT_FALSE(rows.text(1).has_value());
    rows.close();

    db.execute("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO_TCE) VALUES (2, 1, '3.3.90.39')");
    runStartupChecks(session, inst.folder.path());
    auto again = db.query("SELECT COD_TCE, BALCO_TCE FROM DESDIS WHERE FICHA = 2");
    ASSERT_TRUE(again.next());
    EXPECT_FALSE(again.text(0).has_value()); // once any line has a code, nothing moves
    EXPECT_EQ(again.textTrimmed(1).value_or(""), "3.3.90.39");
}

} // namespace
} // namespace tcerj
