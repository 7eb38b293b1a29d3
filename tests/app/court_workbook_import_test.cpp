/*
 * Tests importing the court's workbook into six parameter files: five go in the definitions folder
 * and the working chart goes in the year data folder. Each test builds fresh folders holding old
 * files, calls importCourtWorkbook with or without the check-only flag, and reads back what was
 * written through the data packet loader. A broken workbook or a failed write must raise a
 * UserError, leave every old file with its bytes unchanged, and leave nothing extra in either
 * folder. Importing into empty folders creates the files.
 */
#include "app/court_workbook_import.h"
#include "app/session.h"
#include "app_test_support.h"
#include "common/error.h"
#include "params/datapacket_io.h"

#include <gtest/gtest.h>
#include <map>

namespace tcerj {
namespace {

using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;
namespace fs = std::filesystem;

// Workbooks are read from the test data directory named at compile time by TCERJ_TEST_DATA_DIR.
fs::path workbookFile(const char* name) {
    return fs::path(TCERJ_TEST_DATA_DIR) / "workbooks" / name;
}

// An installation's two folders holding old parameter files, whose bytes a failed import
// must leave as they were.
struct Folders {
    TempFolder root;
    // Built after root, because members are initialized in declaration order, so both paths lie
    // under the temporary root.
    CourtWorkbookFolders folders{root.path() / "TABDEF", root.path() / "ARQ2018"};
    std::map<fs::path, std::string> old;

    Folders() {
        for (const char* name :
             {ArqEspRecXML, ArqEspDesXML, ArqFontRecXML, ArqPlanoXML, ArqConfPlanoXML})
            keep(folders.definitions / name);
        keep(folders.data / ArqPlanoXML);
    }
    void keep(const fs::path& file) {
        // Each old file holds "antigo " plus its own name, so contents differ per file and a swap
        // between files would be caught.
        const std::string bytes = "antigo " + file.filename().string();
        writeBytes(file, bytes);
        old[file] = bytes;
    }
    // Besides checking content, each folder may hold only the kept files or subfolders, so any
    // temporary or partial file left by the import fails the test.
    void expectOldFilesIntact() const {
        for (const auto& [file, bytes] : old)
            EXPECT_EQ(readBytes(file), bytes) << file;
        for (const auto& folder : {folders.definitions, folders.data})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_TRUE(old.count(entry.path()) || fs::is_directory(entry.path()))
                    << "left behind: " << entry.path();
    }
};

// Files come back in the listed order with their row counts, and each count must match what the
// written file reloads with.
TEST(CourtWorkbookImport, WritesTheSixFilesFromTheWorkbook) {
    Folders f;
    const CourtWorkbookImport result =
        importCourtWorkbook(workbookFile("bom.xls"), f.folders, false, nullptr);
    ASSERT_TRUE(result.written);
    const std::vector<std::pair<fs::path, std::size_t>> expected = {
        {f.folders.definitions / ArqEspRecXML, 3},    {f.folders.definitions / ArqEspDesXML, 2},
        {f.folders.definitions / ArqFontRecXML, 2},   {f.folders.definitions / ArqPlanoXML, 4},
        {f.folders.definitions / ArqConfPlanoXML, 4}, {f.folders.data / ArqPlanoXML, 4},
    };
    ASSERT_EQ(result.files.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.files[i].path, expected[i].first);
        EXPECT_EQ(result.files[i].rows, expected[i].second);
        EXPECT_EQ(loadDataPacketFile(expected[i].first).rowCount(), expected[i].second);
    }
    // The working chart is the chart of the definitions folder, byte for byte.
    EXPECT_EQ(readBytes(f.folders.data / ArqPlanoXML),
              readBytes(f.folders.definitions / ArqPlanoXML));
    const DataPacket list = loadDataPacketFile(f.folders.definitions / ArqConfPlanoXML);
    EXPECT_EQ(list.text(0, "BALCO"), "111110100");
    const DataPacket chart = loadDataPacketFile(f.folders.data / ArqPlanoXML);
    EXPECT_EQ(chart.text(2, "FONCODIGO2"), "10");
    // IMPOSTOS reloads as a boolean cell, not as text.
    EXPECT_EQ(chart.value(1, "IMPOSTOS"), Cell(Value{true}));
    // The type "a" of the revenue sheet is taken as "A", and said.
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_NE(result.findings[0].find("linha 4, coluna D"), std::string::npos);
}

// With the check flag set nothing is written, yet the row counts are still reported, such as 3 for
// the first file.
TEST(CourtWorkbookImport, ACheckOnlyCountsAndWritesNothing) {
    Folders f;
    const CourtWorkbookImport result =
        importCourtWorkbook(workbookFile("bom.xls"), f.folders, true, nullptr);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.files[0].rows, 3u);
    f.expectOldFilesIntact();
}

TEST(CourtWorkbookImport, ABrokenWorkbookLeavesEveryOldFileIntact) {
    struct Case {
        const char* workbook;
        const char* message;
    };
    const Case cases[] = {
        {"ano_invalido.xls",
         "Aba 2 (Especificação da Despesa, \"Despesa\"), linha 4, coluna A (ANO)"},
        {"tres_abas.xls", "falta a aba 4 (Plano de Contas)"},
        {"nenhuma.xls", "Arquivo Não Localizado, Importação Cancelada!!!"},
    };
    for (const auto& c : cases) {
        // Each case gets fresh folders, so one case's failure cannot disturb the next.
        Folders f;
        try {
            importCourtWorkbook(workbookFile(c.workbook), f.folders, false, nullptr);
            // Reached only when the import did not throw.
            ADD_FAILURE() << c.workbook;
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        f.expectOldFilesIntact();
    }
}

TEST(CourtWorkbookImport, AFailedWriteLeavesEveryOldFileIntact) {
    // The working chart's place is taken by a folder: the five files of the definitions
    // folder are already in place when the sixth fails, and go back to their old content.
    {
        Folders f;
        // Puts a non-empty directory where the working chart goes, so writing the sixth file
        // fails. The old chart is dropped from the expected set.
        fs::remove(f.folders.data / ArqPlanoXML);
        f.old.erase(f.folders.data / ArqPlanoXML);
        fs::create_directories(f.folders.data / ArqPlanoXML / "ocupado");
        try {
            importCourtWorkbook(workbookFile("bom.xls"), f.folders, false, nullptr);
            ADD_FAILURE();
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find("Nenhum arquivo foi alterado"), std::string::npos)
                << e.what();
        }
        f.expectOldFilesIntact();
    }
    // A year data folder that does not exist: nothing is put in place at all.
    {
        Folders f;
        // The data folder is deleted and replaced by a path that does not exist. Only file
        // contents are checked afterwards, because iterating a missing folder in
        // expectOldFilesIntact would throw.
        fs::remove_all(f.folders.data);
        f.old.erase(f.folders.data / ArqPlanoXML);
        f.folders.data = f.root.path() / "sem-pasta";
        EXPECT_THROW(importCourtWorkbook(workbookFile("bom.xls"), f.folders, false, nullptr),
                     UserError);
        for (const auto& [file, bytes] : f.old)
            EXPECT_EQ(readBytes(file), bytes) << file;
    }
}

// Starting from empty folders, each reported file must be a regular file, and the definitions
// folder must end up with exactly its five files.
TEST(CourtWorkbookImport, FilesThatDidNotExistAreCreated) {
    TempFolder root;
    const CourtWorkbookFolders folders{root.path() / "TABDEF", root.path() / "ARQ2018"};
    fs::create_directories(folders.definitions);
    fs::create_directories(folders.data);
    const auto result = importCourtWorkbook(workbookFile("bom.xls"), folders, false, nullptr);
    for (const auto& file : result.files)
        EXPECT_TRUE(fs::is_regular_file(file.path)) << file.path;
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folders.definitions))
        ++entries;
    EXPECT_EQ(entries, 5u);
}

} // namespace
} // namespace tcerj
