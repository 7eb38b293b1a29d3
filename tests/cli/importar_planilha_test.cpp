// `tcerj importar-planilha` on a trial installation: the files it writes, what --simular
// leaves alone, and the exit codes of a doubtful, a malformed and a foreign workbook.
#include "app/session.h"
#include "cli_run_support.h"
#include "demo/court_workbook.h"
#include "demo/installation.h"
#include "params/datapacket_io.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// Builds the path of a test workbook under TCERJ_TEST_DATA_DIR/workbooks and returns it as a
// string, because runTcerj takes its arguments as strings.
std::string workbook(const char* name) {
    return (fs::path(TCERJ_TEST_DATA_DIR) / "workbooks" / name).string();
}

// Each test gets a fresh trial installation, created by `demo criar` with the "vazia" scale in its
// own temporary folder, so imports never see another test's files.
class ImportarPlanilhaCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const CliRun created =
            runTcerj({"demo", "criar", folder_.path().string(), "--escala", "vazia"});
        // ASSERT inside SetUp ends the test before its body runs if the installation could not be
        // created, and prints the command's output.
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
        paths_ = demo::installationPaths(folder_.path(), 2018);
    }
    // Puts the subcommand first and appends --pasta-programa last, so every call targets this
    // fixture's installation. The arguments are taken by value so they can be extended.
    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "importar-planilha");
        args.insert(args.end(), {"--pasta-programa", folder_.path().string()});
        return runTcerj(args);
    }
    // Reads the whole contents of the four files the import can write: three definition files in
    // tabdef and the chart that sits beside the database. Comparing two snapshots proves that none
    // of them changed.
    std::vector<std::string> snapshot() const {
        return {slurpFile(paths_.tabdef / ArqEspRecXML), slurpFile(paths_.tabdef / ArqEspDesXML),
                slurpFile(paths_.tabdef / ArqFontRecXML),
                slurpFile(paths_.database.parent_path() / ArqPlanoXML)};
    }

    TempFolder folder_{"tcerj-importar-planilha-"};
    demo::InstallationPaths paths_;
};

TEST_F(ImportarPlanilhaCommand, WritesTheFilesAndSaysWhatWasDoubtful) {
    const CliRun r = run({workbook("bom.xls")});
    // A workbook with doubtful rows still writes its files and reports success, but the command
    // exits with 1 rather than 0.
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "ESP_RECEITA_RJ_2013.XML: 3 linhas")) << r.out;
    EXPECT_TRUE(contains(r.out, "CONFIG_PLANO_CONTAS_RJ_2013.XML: 4 linhas")) << r.out;
    EXPECT_TRUE(contains(r.out, "Aviso: Aba 1")) << r.out;
    EXPECT_TRUE(contains(r.out, "Arquivos Gerados Com Sucesso!")) << r.out;
    EXPECT_EQ(loadDataPacketFile(paths_.tabdef / ArqEspRecXML).rowCount(), 3u);
    EXPECT_EQ(loadDataPacketFile(paths_.database.parent_path() / ArqPlanoXML).rowCount(), 4u);
}

// The simulated, malformed and foreign runs all happen against one snapshot, so all three together
// must leave the files as they were.
TEST_F(ImportarPlanilhaCommand, CheckingOnlyOrFailingChangesNothing) {
    const auto before = snapshot();
    const CliRun simulated = run({workbook("bom.xls"), "--simular"});
    EXPECT_EQ(simulated.exitCode, 1) << simulated.err;
    EXPECT_TRUE(contains(simulated.out, "ESP_DESPESA_RJ_2013.XML: 2 linhas")) << simulated.out;
    EXPECT_TRUE(contains(simulated.out, "nenhum arquivo foi gravado")) << simulated.out;

    const CliRun malformed = run({workbook("ano_invalido.xls")});
    // A bad year is a hard error (exit 2), and the message names the row and column.
    EXPECT_EQ(malformed.exitCode, 2);
    EXPECT_TRUE(contains(malformed.err, "linha 4, coluna A (ANO)")) << malformed.err;

    const fs::path xlsx = folder_.path() / "Plano.xlsx";
    // Only the four-byte zip signature is written, which is enough for the command to reject the
    // file as a workbook of another format.
    std::ofstream(xlsx, std::ios::binary) << "PK\x03\x04";
    const CliRun foreign = run({xlsx.string()});
    EXPECT_EQ(foreign.exitCode, 2);
    EXPECT_TRUE(contains(foreign.err, ".xlsx")) << foreign.err;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportarPlanilhaCommand, TheDemoWorkbookImportsCleanlyAndAddsItsItem) {
    const fs::path shipped = paths_.tabdef / "Plano_de_Contas_PCASP_RJ.xls";
    ASSERT_TRUE(fs::is_regular_file(shipped));
    EXPECT_EQ(slurpFile(shipped), std::string(demo::demoCourtWorkbook()));
    const auto chartBefore = loadDataPacketFile(paths_.tabdef / ArqPlanoOrigemXML);
    const auto revenueBefore = loadDataPacketFile(paths_.tabdef / ArqEspRecXML);
    // The check before the import uses the literal code 11212500, while the check after it uses
    // demo::kDemoWorkbookAddedRevenueItem.
    EXPECT_FALSE(revenueBefore.locate("CODIGO", {Value{std::string("11212500")}}).has_value());

    const CliRun r = run({shipped.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto revenue = loadDataPacketFile(paths_.tabdef / ArqEspRecXML);
    EXPECT_EQ(revenue.rowCount(), revenueBefore.rowCount() + 1);
    EXPECT_TRUE(revenue.locate("CODIGO", {Value{std::string(demo::kDemoWorkbookAddedRevenueItem)}})
                    .has_value());
    // The chart comes back as the demo installed it.
    const auto chart = loadDataPacketFile(paths_.database.parent_path() / ArqPlanoXML);
    // The chart is compared field by field, on five fields, rather than byte by byte, and the row
    // counts must match first.
    ASSERT_EQ(chart.rowCount(), chartBefore.rowCount());
    for (std::size_t i = 0; i < chart.rowCount(); ++i)
        for (const char* field : {"ANO", "CODIGO", "SEQ", "FONCODIGO2", "TIPO"})
            EXPECT_EQ(chart.text(i, field), chartBefore.text(i, field)) << i << field;
}

} // namespace
} // namespace tcerj::test
