// The writer frame: beginning, writing, dropping and closing files with their list entries,
// the selection of files, the stop request, queries walked with progress, the error counters
// and the bytes a record leaves in the file.
#include "sigfis/catalog.h"
#include "sigfis/frame.h"
#include "sigfis/sigfis_file.h"
#include "sigfis_fixture_support.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace tcerj::sigfis {
namespace {

using test::SigfisFixture;

// Everything the frame tells the person watching, in order.
struct FrameEvents : GenerationEvents {
    // Status-label texts, in the order they were set.
    std::vector<std::string> statuses;
    // SQL text echoed by runQuery, banner included.
    std::vector<std::string> echoes;
    // Index in the file list and the entry as it was when added.
    std::vector<std::pair<std::size_t, FileEntry>> added;
    std::vector<std::pair<std::size_t, FileEntry>> updated;
    std::vector<std::size_t> removed;
    std::vector<Progress> progress;
    // Each logged error row with the running count that came with it;
    // TheCounterLabelIsSingularForOneErrorOnly turns that count into a label.
    std::vector<std::pair<ErrorRow, int>> errors;

    void statusChanged(const std::string& t) override { statuses.push_back(t); }
    void sqlEchoed(const std::string& t) override { echoes.push_back(t); }
    void fileAdded(std::size_t i, const FileEntry& e) override { added.emplace_back(i, e); }
    void fileUpdated(std::size_t i, const FileEntry& e) override { updated.emplace_back(i, e); }
    void fileRemoved(std::size_t i) override { removed.push_back(i); }
    void progressChanged(const Progress& p) override { progress.push_back(p); }
    void errorLogged(const ErrorRow& r, int count) override { errors.emplace_back(r, count); }
};

// Reads the whole file in binary mode, so the CR LF pairs and bytes above 0x7F come back exactly
// as written.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Upper-cases ASCII letters only and leaves other bytes as they are, which is enough for the file
// names the selection holds.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Today's local date in the Brazilian form, to compare with the date the frame stamps on a
// finished entry. The test can fail if it runs across midnight.
std::string today() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}.toBrazilian();
}

// One text field of the given width: records of exactly width + 2 bytes.
FileLayout oneField(const std::string& file, int width) {
    // The record length equals the single field's width; each record then takes width plus the two
    // CR LF bytes in the file.
    return FileLayout(file, width, {text("A", width)});
}

// One trial installation per suite (creating one takes seconds); each test has its own
// frame and an empty month folder of its own.
class FrameTest : public ::testing::Test {
protected:
    // One fixture serves every test of the suite and is deleted once after the last test.
    static void SetUpTestSuite() { shared_ = new SigfisFixture(); }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }

    // Members are built in declaration order: the events come before the run control that reports
    // to them, and the control comes before the frame that uses it. The month copy from the
    // fixture is then given a folder of its own.
    FrameTest() : fx(*shared_), control(events), frame(fx.session(), control), month_(fx.month()) {
        // The static counter gives each test a fresh subfolder, so files from one test never show
        // up in another test's listing.
        month_.monthFolder /= "teste-" + std::to_string(++folders_);
        std::filesystem::create_directories(month_.monthFolder);
        frame.setMonth(std::make_shared<const MonthContext>(month_));
    }

    // The frame's month changes only as a whole.
    void changeRequest(const std::function<void(GenerationRequest&)>& change) {
        // Changes the test's own copy, then hands the frame a new const snapshot. The frame never
        // sees the copy change in place.
        change(month_.request);
        frame.setMonth(std::make_shared<const MonthContext>(month_));
    }
    void select(const std::string& file) {
        // The selection holds upper-case names; beginFile matches the file name against them only
        // after upper-casing it.
        changeRequest([&](GenerationRequest& r) { r.files.insert(upper(file)); });
    }

    // Selects and begins the file; the test stops when the frame refuses it.
    void begin(const std::string& file) {
        select(file);
        ASSERT_TRUE(frame.beginFile(file));
    }

    void writeRecords(const FileLayout& layout, int count) {
        // A single record is reused: each pass overwrites field A before the write. Lines are
        // numbered from 1, so "linha 1" is the first.
        Record record(layout);
        for (int i = 0; i < count; ++i) {
            record.set("A", FieldValue("linha " + std::to_string(i + 1)));
            frame.writeRecord(record);
        }
    }

    // The file in the month folder: the one begun last when no name is given.
    std::filesystem::path target(const std::string& file = {}) const {
        // Used with no argument, it takes the frame's current file, so it needs a file to have
        // been begun.
        return month_.monthFolder / (file.empty() ? frame.currentFile() : file);
    }

    std::vector<std::string> monthFolderListing() const {
        std::vector<std::string> names;
        // Lists only the direct entries of this test's month folder, so a file left behind or a
        // temporary file would show up here.
        for (const auto& e : std::filesystem::directory_iterator(month_.monthFolder))
            names.push_back(e.path().filename().string());
        return names;
    }

    SigfisFixture& fx;
    FrameEvents events;
    RunControl control;
    WriterContext frame;

private:
    MonthContext month_;
    static inline SigfisFixture* shared_ = nullptr;
    static inline int folders_ = 0;
};

// --- beginning a file -------------------------------------------------------------------

TEST_F(FrameTest, BeginningASelectedFileAddsAnEntryBeingFilledAndResetsTheFileState) {
    // The overall progress is raised by hand first, to show that beginning a file leaves it
    // unchanged.
    control.progress().overall = 10;

    begin("ContaCont.txt");

    // A begun file starts as Written; only a logged error or a drop changes that.
    EXPECT_EQ(frame.fileState(), FileState::Written);
    EXPECT_EQ(control.progress().overall, 10) << "beginning a file does not advance the month";
    ASSERT_EQ(frame.report().files.size(), 1u);
    EXPECT_EQ(frame.report().files[0].file, "ContaCont.txt");
    EXPECT_EQ(frame.report().files[0].title, "02. Cadastro/Plano de Contas");
    EXPECT_EQ(frame.report().files[0].state, FileState::Filling);
    // The records column stays empty while the file is filling; it is filled in by finishFile.
    EXPECT_EQ(frame.report().files[0].records, "");
    ASSERT_EQ(events.added.size(), 1u);
    EXPECT_EQ(events.added[0].first, 0u);
    EXPECT_EQ(events.added[0].second.title, "02. Cadastro/Plano de Contas");
    ASSERT_FALSE(events.statuses.empty());
    // The status label shows the file's catalogue title, not its name.
    EXPECT_EQ(events.statuses.back(), "02. Cadastro/Plano de Contas");
}

TEST_F(FrameTest, ABegunFileReplacesAFileOfThatNameFromAnEarlierRun) {
    const auto layout = oneField("Orgao.txt", 8);
    {
        // A file left by an earlier run must be replaced, not appended to.
        std::ofstream old(target("Orgao.txt"), std::ios::binary);
        old << "LINHA ANTIGA DE OUTRA GERACAO\r\nOUTRA\r\n";
    }
    begin("Orgao.txt");
    writeRecords(layout, 1);
    frame.closeFile();
    ASSERT_TRUE(frame.finishFile());
    // "linha 1" is seven characters, so the width-8 text field pads it with one space before CR
    // LF.
    EXPECT_EQ(readBytes(target()), "linha 1 \r\n");
    EXPECT_EQ(frame.report().files[0].records, "1");
}

// --- selection --------------------------------------------------------------------------

struct SelectionCase {
    // An empty string means nothing is added to the selection.
    const char* marked; // the item of the check list, "" for none
    const char* file;   // CurrentFile
    bool selected;
};

class FileSelection : public FrameTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(FileSelection, OnlyAMarkedItemEqualToTheNameInUpperCaseBeginsTheFile) {
    const auto& c = GetParam();
    // Tests for a non-empty string by its first character.
    if (*c.marked)
        changeRequest([&](GenerationRequest& r) { r.files.insert(c.marked); });

    EXPECT_EQ(frame.beginFile(c.file), c.selected);

    // The frame sets the status label before deciding, so even a refused file shows its title.
    ASSERT_FALSE(events.statuses.empty()) << "the status label changes either way";
    EXPECT_EQ(events.statuses.back(), fileTitle(c.file));
    if (c.selected) {
        EXPECT_EQ(frame.report().files.size(), 1u);
        EXPECT_EQ(control.progress().overall, 0);
    } else {
        EXPECT_TRUE(frame.report().files.empty());
        EXPECT_TRUE(events.added.empty());
        // A refused file still moves the month on by its two steps, yet adds no list entry and
        // creates nothing in the folder.
        EXPECT_EQ(control.progress().overall, 2);
        EXPECT_TRUE(monthFolderListing().empty());
    }
}

// Only the exact name in any letter case matches: a missing extension, a trailing space or another
// name does not.
INSTANTIATE_TEST_SUITE_P(Frame, FileSelection,
                         ::testing::Values(SelectionCase{"CONTACONT.TXT", "ContaCont.txt", true},
                                           SelectionCase{"CONTACONT.TXT", "contacont.txt", true},
                                           SelectionCase{"CONTACONT.TXT", "CONTACONT.TXT", true},
                                           SelectionCase{"", "ContaCont.txt", false},
                                           SelectionCase{"ORGAO.TXT", "ContaCont.txt", false},
                                           SelectionCase{"CONTACONT", "ContaCont.txt", false},
                                           SelectionCase{"CONTACONT.TXT", "ContaCont.txt ", false},
                                           SelectionCase{"CONTACONT.TXT", "Conta.txt", false}),
                         [](const auto& p) {
                             // Names are built from the index and the outcome, because the file
                             // names hold characters that gtest does not allow in test names.
                             return "caso" + std::to_string(p.index) +
                                    (p.param.selected ? "_Selecionado" : "_Fora");
                         });

// Unselected files each advance the month by two steps, and the selected one advances it by two
// when finished. So 3×2 + 2 = 8.
TEST_F(FrameTest, EachUnselectedFileAdvancesTheMonthByTwoSteps) {
    select("Orgao.txt");
    for (const char* file : {"ContaCont.txt", "Cargo.txt", "Orgao.txt", "Fonte.txt"}) {
        if (frame.beginFile(file)) {
            // dropEmptyFile then finishFile is the path for a selected file with no rows.
            frame.dropEmptyFile();
            EXPECT_TRUE(frame.finishFile());
        }
    }
    EXPECT_EQ(control.progress().overall, 8); // three unselected + one written
    ASSERT_EQ(frame.report().files.size(), 1u);
    EXPECT_EQ(frame.report().files[0].file, "Orgao.txt");
}

// --- written files ------------------------------------------------------------------------

struct WrittenCase {
    // Width of the single text field; each record is width + 2 bytes.
    int width;
    int records;
    // The size text expected in the entry.
    const char* size;
};

class WrittenEntry : public FrameTest, public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(WrittenEntry, ShowsTheRecordsTodayAndTheSizeInKilobytes) {
    const auto& c = GetParam();
    const auto layout = oneField("Orgao.txt", c.width);
    begin("Orgao.txt");
    writeRecords(layout, c.records);
    frame.closeFile();

    ASSERT_TRUE(frame.finishFile());

    // The file length checks that no header, trailer or extra line ending is written: 3 records of
    // width 10 make 3 × 12 = 36 bytes.
    ASSERT_EQ(std::filesystem::file_size(target()),
              static_cast<std::uintmax_t>(c.records) * static_cast<std::uintmax_t>(c.width + 2));
    ASSERT_EQ(frame.report().files.size(), 1u);
    const FileEntry& entry = frame.report().files[0];
    EXPECT_EQ(entry.records, std::to_string(c.records));
    EXPECT_EQ(entry.date, today());
    EXPECT_EQ(entry.size, c.size);
    EXPECT_EQ(entry.errors, "");
    EXPECT_EQ(entry.state, FileState::Written);
    // One finished file is worth two steps of overall progress.
    EXPECT_EQ(control.progress().overall, 2);
    ASSERT_EQ(events.updated.size(), 1u);
    EXPECT_EQ(events.updated[0].first, 0u);
    EXPECT_EQ(events.updated[0].second.size, c.size);
    EXPECT_EQ(events.updated[0].second.state, FileState::Written);
}

// Sizes are bytes / 1024 rounded to two decimals (half up), shortest form, decimal comma.
INSTANTIATE_TEST_SUITE_P(Frame, WrittenEntry,
                         ::testing::Values(WrittenCase{10, 3, "0,04 Kb"},     // 36 bytes
                                           WrittenCase{3, 1, "0 Kb"},         // 5 bytes
                                           WrittenCase{8, 1, "0,01 Kb"},      // 10 bytes
                                           WrittenCase{126, 1, "0,13 Kb"},    // 0,125
                                           WrittenCase{998, 1, "0,98 Kb"},    // 0,9765625
                                           WrittenCase{1022, 1, "1 Kb"},      // 1024 bytes
                                           WrittenCase{1534, 1, "1,5 Kb"},    // 1536 bytes
                                           WrittenCase{1022, 2, "2 Kb"},      // 2048 bytes
                                           WrittenCase{1048574, 1, "1024 Kb"} // no thousands dot
                                           ),
                         [](const auto& p) {
                             // Names such as "3x12bytes", built from the record count and the
                             // bytes per record.
                             return std::to_string(p.param.records) + "x" +
                                    std::to_string(p.param.width + 2) + "bytes";
                         });

// Record length 12 = the 4-digit field plus the 8-character field.
TEST_F(FrameTest, AFileOfThreeRecordsShowsThreeRegistros) {
    const FileLayout layout("Orgao.txt", 12, {digits("COD", 4), text("NOME", 8)});
    begin("Orgao.txt");
    Record record(layout);
    for (const char* name : {"UM", "DOIS", "TRES"}) {
        record.set("COD", "1").set("NOME", name);
        frame.writeRecord(record);
    }
    frame.closeFile();
    ASSERT_TRUE(frame.finishFile());
    EXPECT_EQ(frame.report().files[0].records, "3");
    // The digits field is right-aligned with spaces ("   1"), while the text field is left-aligned
    // and padded.
    EXPECT_EQ(readBytes(target()), "   1UM      \r\n   1DOIS    \r\n   1TRES    \r\n");
}

// Errors are counted per distinct id and message, with the message compared without regard to
// case. Here the first two calls count once and id "02" makes two.
TEST_F(FrameTest, AFileWithErrorsShowsItsDistinctErrorCount) {
    const auto layout = oneField("Orgao.txt", 10);
    begin("Orgao.txt");
    writeRecords(layout, 2);
    frame.logError(1, "01", "Menu Cadastro > Órgão", "Órgão sem descrição");
    frame.logError(1, "01", "Menu Cadastro > Órgão", "ÓRGÃO SEM DESCRIÇÃO"); // repeated
    frame.logError(1, "02", "Menu Cadastro > Órgão", "Órgão sem descrição");
    frame.closeFile();

    EXPECT_EQ(frame.fileState(), FileState::WithErrors);
    ASSERT_TRUE(frame.finishFile());

    // The errors column counts only this file's distinct errors.
    EXPECT_EQ(frame.report().files[0].errors, "2 REGISTROS COM ERROS!");
    EXPECT_EQ(frame.report().files[0].state, FileState::WithErrors);
    EXPECT_EQ(frame.report().files[0].records, "2");
    EXPECT_EQ(control.progress().overall, 2);

    // The next file starts its own count; the month's count goes on.
    begin("Fonte.txt");
    writeRecords(oneField("Fonte.txt", 10), 1);
    frame.logError(1, "01", "Menu Cadastro > Fonte", "Órgão sem descrição");
    frame.closeFile();
    ASSERT_TRUE(frame.finishFile());
    EXPECT_EQ(frame.report().files[1].errors, "1 REGISTROS COM ERROS!");
    // The month total is 2 + 1 = 3, while the first entry keeps its own count of 2.
    EXPECT_EQ(frame.report().errorCount, 3);
    EXPECT_EQ(frame.report().files[0].errors, "2 REGISTROS COM ERROS!");
}

// --- empty files --------------------------------------------------------------------------

TEST_F(FrameTest, AnEmptyFileLeavesNothingInTheMonthFolderAndShowsStateThree) {
    {
        // A file from an earlier run must disappear too, since an empty file leaves nothing
        // behind.
        std::ofstream old(target("Orgao.txt"), std::ios::binary);
        old << "DE OUTRA GERACAO\r\n";
    }
    begin("Orgao.txt");
    frame.dropEmptyFile();

    EXPECT_EQ(frame.fileState(), FileState::Empty);
    EXPECT_TRUE(monthFolderListing().empty()) << "neither the file nor a temporary file stays";
    ASSERT_TRUE(frame.finishFile());
    ASSERT_EQ(frame.report().files.size(), 1u);
    EXPECT_EQ(frame.report().files[0].state, FileState::Empty);
    EXPECT_EQ(control.progress().overall, 2);
    // With the filledFilesOnly option off, an empty file keeps its list entry, which is updated to
    // Empty instead of being removed.
    EXPECT_TRUE(events.removed.empty());
    ASSERT_EQ(events.updated.size(), 1u);
    EXPECT_EQ(events.updated[0].second.state, FileState::Empty);
}

TEST_F(FrameTest, OnlyFilledFilesListedRemovesTheEntryOfAnEmptyFile) {
    // The filledFilesOnly option removes empty files from the list.
    changeRequest([](GenerationRequest& r) { r.options.filledFilesOnly = true; });
    const auto layout = oneField("Orgao.txt", 10);
    begin("Orgao.txt");
    writeRecords(layout, 1);
    frame.closeFile();
    ASSERT_TRUE(frame.finishFile());

    begin("Fonte.txt");
    frame.dropEmptyFile();
    ASSERT_TRUE(frame.finishFile());

    ASSERT_EQ(frame.report().files.size(), 1u);
    EXPECT_EQ(frame.report().files[0].file, "Orgao.txt");
    ASSERT_EQ(events.removed.size(), 1u);
    // Fonte.txt was added at index 1 after Orgao.txt, and that index is the one reported as
    // removed.
    EXPECT_EQ(events.removed[0], 1u);
    // The dropped file still counts its two steps: 2 + 2 = 4.
    EXPECT_EQ(control.progress().overall, 4);
    EXPECT_EQ(monthFolderListing(), std::vector<std::string>{"Orgao.txt"});
}

TEST_F(FrameTest, AnEmptyFileOfTheDeclarativeWalkLeavesNoFile) {
    select("Cargo.txt");
    // The catalogue path for a file with no rows goes through begin, drop and finish in one call.
    writeEmptyFile(frame, "Cargo.txt");
    EXPECT_TRUE(monthFolderListing().empty());
    ASSERT_EQ(frame.report().files.size(), 1u);
    EXPECT_EQ(frame.report().files[0].state, FileState::Empty);
    EXPECT_EQ(control.progress().overall, 2);
}

// --- the stop request ---------------------------------------------------------------------

TEST_F(FrameTest, AStopRequestBeforeAFileBeginsChangesNothing) {
    select("Orgao.txt");
    // stopMonth asks for a stop before the file begins.
    control.stopMonth();

    // A stopped month refuses the file before any entry, progress or file is made. Unlike an
    // unselected file, it does not advance the month by two.
    EXPECT_FALSE(frame.beginFile("Orgao.txt"));

    EXPECT_TRUE(frame.report().files.empty());
    EXPECT_EQ(control.progress().overall, 0);
    EXPECT_TRUE(monthFolderListing().empty());
    // The status label is still set, exactly once.
    ASSERT_EQ(events.statuses.size(), 1u);
    EXPECT_EQ(events.statuses[0], "01. Orçamento/Órgão");
}

TEST_F(FrameTest, AStopRequestDuringTheRowsFinishesTheFileAndItsEntry) {
    // Static, so the layout whose address the SigfisFile keeps stays valid for the whole call.
    static const FileLayout layout("Orgao.txt", 3, {zeros("N", 3)});
    SigfisFile file;
    file.layout = &layout;
    file.query = [](WriterContext&) {
        return SqlQuery{"SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
                        "UNION ALL SELECT 3 FROM RDB$DATABASE ORDER BY 1",
                        {}};
    };
    // Returning true lets each row become a record. The cancel made at the second row does not cut
    // the walk short.
    file.row = [this](WriterContext&, db::ResultSet& row, Record& record) {
        const auto n = row.integer("N");
        if (n == 2)
            control.cancel(); // the cancel button, heard while the rows are walked
        record.set("N", FieldValue(std::to_string(*n)));
        return true;
    };
    select("Orgao.txt");
    select("Fonte.txt");

    // writeSigfisFile runs the query, walks every row and finishes the entry.
    writeSigfisFile(frame, file);

    // The file was written to its end: its entry says so, with its records and size.
    EXPECT_EQ(readBytes(target("Orgao.txt")), "001\r\n002\r\n003\r\n");
    ASSERT_EQ(frame.report().files.size(), 1u);
    EXPECT_EQ(frame.report().files[0].state, FileState::Written);
    EXPECT_EQ(frame.report().files[0].records, "3");
    EXPECT_FALSE(frame.report().files[0].size.empty());
    EXPECT_EQ(events.updated.size(), 1u);
    // The interrupted file still counts its full steps.
    EXPECT_EQ(control.progress().overall, Progress::kStepsPerFile);

    // No later file of the month begins.
    EXPECT_FALSE(frame.beginFile("Fonte.txt"));
    writeEmptyFile(frame, "Fonte.txt");
    EXPECT_EQ(frame.report().files.size(), 1u);
    EXPECT_EQ(monthFolderListing(), std::vector<std::string>{"Orgao.txt"});
}

// --- queries ------------------------------------------------------------------------------

TEST_F(FrameTest, RunQueryEchoesTheQueryUnderABannerAndKnowsTheRowCount) {
    begin("ContaCont.txt");
    const std::string sql = "SELECT R.N, CAST(NULL AS VARCHAR(5)) AS VAZIO FROM (SELECT 7 AS N "
                            "FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE UNION ALL "
                            "SELECT 9 FROM RDB$DATABASE) R ORDER BY R.N DESC";

    // An empty vector means no bound values. runQuery returns true and already stands on the first
    // row.
    ASSERT_TRUE(frame.runQuery({sql, {}}));

    ASSERT_EQ(events.echoes.size(), 1u);
    // The banner holds the upper-cased file name and its catalogue title, framed by newlines
    // before the raw SQL.
    EXPECT_EQ(events.echoes[0],
              "\n--############ CONTACONT.TXT (02. Cadastro/Plano de Contas) ############\n\n" +
                  sql);
    // The whole result was read ahead, so the row count 3 is known at once. part is 0 while the
    // first row is current.
    EXPECT_EQ(control.progress().partMaximum, 3);
    EXPECT_EQ(control.progress().part, 0);
    // Column lookup ignores letter case, and a NULL column reads as an empty string.
    EXPECT_EQ(frame.fieldText("n"), "9");
    EXPECT_EQ(frame.fieldText("VAZIO"), "");
    ASSERT_FALSE(events.progress.empty());
    EXPECT_EQ(events.progress.back().partMaximum, 3);

    std::vector<std::string> seen{frame.fieldText("N")};
    // nextRecord moves one row on and returns false past the last row; part then equals the row
    // count, 3.
    while (frame.nextRecord())
        seen.push_back(frame.fieldText("N"));
    EXPECT_EQ(seen, (std::vector<std::string>{"9", "8", "7"}));
    EXPECT_EQ(control.progress().part, 3);
    EXPECT_EQ(events.progress.back().part, 3);
}

TEST_F(FrameTest, RunQueryWithBoundValuesCountsOnlyTheMatchingRows) {
    begin("Orgao.txt");
    const std::string sql =
        "SELECT N FROM (SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
        "UNION ALL SELECT 3 FROM RDB$DATABASE) WHERE N >= ? ORDER BY N";

    // Only N = 2 and N = 3 satisfy N >= 2, so the maximum is 2.
    ASSERT_TRUE(frame.runQuery({sql, {db::Param(2)}}));
    EXPECT_EQ(control.progress().partMaximum, 2);
    ASSERT_EQ(events.echoes.size(), 1u);
    // rfind from position 0 only tests for a prefix: the echo must start with the banner and the
    // SQL, and may hold more after them.
    EXPECT_EQ(events.echoes[0].rfind("\n--############ ORGAO.TXT (01. Orçamento/Órgão) "
                                     "############\n\n" +
                                         sql,
                                     0),
              0u);

    // With no matching row, runQuery returns false and both counters go back to 0.
    EXPECT_FALSE(frame.runQuery({sql, {db::Param(4)}}));
    EXPECT_EQ(control.progress().partMaximum, 0);
    EXPECT_EQ(control.progress().part, 0);
}

// A query bigger than the read-ahead budget streams with an unknown maximum, which becomes
// the row count at its end; no row is lost or repeated.
TEST_F(FrameTest, RunQueryBeyondTheReadAheadBudgetLearnsItsCountAtTheEnd) {
    begin("Orgao.txt");
    // A one-byte budget cannot hold even one row, so the query streams instead of being counted up
    // front.
    frame.readAheadBytes = 1;
    const std::string sql = "SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
                            "UNION ALL SELECT 3 FROM RDB$DATABASE ORDER BY 1 -- pela ordem";
    ASSERT_TRUE(frame.runQuery({sql, {}}));
    EXPECT_EQ(control.progress().partMaximum, sigfis::Progress::kUnknownRows);
    std::vector<std::string> seen{frame.fieldText("N")};
    while (frame.nextRecord()) {
        // The maximum stays unknown while rows remain. It becomes 3 only once nextRecord has
        // returned false.
        EXPECT_EQ(control.progress().partMaximum, sigfis::Progress::kUnknownRows);
        seen.push_back(frame.fieldText("N"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(control.progress().partMaximum, 3);
    EXPECT_EQ(events.progress.back().part, 3);
    EXPECT_EQ(events.progress.back().partMaximum, 3);
}

// --- the error log ------------------------------------------------------------------------

TEST_F(FrameTest, LogErrorKeepsItsArgumentsInTheirColumns) {
    begin("EspDesp.txt");
    // The arguments are sequence, id, solution, then error: the solution comes before the message,
    // which the column checks below make sure of.
    frame.logError(42, "3.3.90.39", "Menu Relacionamento > Despesa", "Código inválido");

    ASSERT_EQ(frame.report().log.rows().size(), 1u);
    const ErrorRow& row = frame.report().log.rows()[0];
    EXPECT_EQ(row.seq, 42);
    // Every row is stored with status "E", and its tipo is the current file's name.
    EXPECT_EQ(row.status, "E");
    EXPECT_EQ(row.tipo, "EspDesp.txt");
    EXPECT_EQ(row.id, "3.3.90.39");
    EXPECT_EQ(row.erro, "Código inválido");
    EXPECT_EQ(row.solucao, "Menu Relacionamento > Despesa");
    EXPECT_TRUE(frame.report().withErrors);
    EXPECT_EQ(frame.fileState(), FileState::WithErrors);
}

struct RepeatCase {
    // Names the generated test.
    const char* name;
    const char* secondFile;
    const char* secondId;
    const char* secondError;
    // Whether the second call adds a log row and raises the count.
    bool counted;
};

class ErrorRepeat : public FrameTest, public ::testing::WithParamInterface<RepeatCase> {};

// A repeat is a row with the same file and id and the same message, all compared without regard to
// case. It is not stored or counted again, but it still marks the file and the month as having
// errors.
TEST_P(ErrorRepeat, ARowAlreadyInTheLogIsNotCountedAgainButMarksTheMonth) {
    const auto& c = GetParam();
    begin("Orgao.txt");
    frame.logError(5, "01", "Menu Cadastro > Órgão", "Órgão sem descrição");
    frame.closeFile();
    // The result of finishFile is not needed here; only the first error matters.
    frame.finishFile();

    begin(c.secondFile);
    // A newly begun file starts as Written, even after an earlier file had errors.
    EXPECT_EQ(frame.fileState(), FileState::Written);
    frame.logError(6, c.secondId, "Outra solução", c.secondError);

    const int expected = c.counted ? 2 : 1;
    // The state changes even when the row is a repeat and is dropped.
    EXPECT_EQ(frame.fileState(), FileState::WithErrors) << "the file has errors either way";
    EXPECT_TRUE(frame.report().withErrors);
    EXPECT_EQ(frame.report().errorCount, expected);
    EXPECT_EQ(frame.report().log.rows().size(), static_cast<std::size_t>(expected));
    EXPECT_EQ(events.errors.size(), static_cast<std::size_t>(expected));
    // A repeat never replaces the stored row: its seq of 5 and its first solution stay.
    EXPECT_EQ(frame.report().log.rows()[0].seq, 5) << "the first row stays as it was";
    EXPECT_EQ(frame.report().log.rows()[0].solucao, "Menu Cadastro > Órgão");
}

// The case-insensitive comparison covers accented letters (Ó and ó), but a missing accent
// ("Orgão") makes a different message that counts.
INSTANTIATE_TEST_SUITE_P(
    Frame, ErrorRepeat,
    ::testing::Values(
        RepeatCase{"Identical", "Orgao.txt", "01", "Órgão sem descrição", false},
        RepeatCase{"FileInOtherCase", "ORGAO.TXT", "01", "Órgão sem descrição", false},
        RepeatCase{"ErrorInUpperCase", "Orgao.txt", "01", "ÓRGÃO SEM DESCRIÇÃO", false},
        RepeatCase{"ErrorInLowerCase", "Orgao.txt", "01", "órgão sem descrição", false},
        RepeatCase{"OtherFile", "Fonte.txt", "01", "Órgão sem descrição", true},
        RepeatCase{"OtherId", "Orgao.txt", "02", "Órgão sem descrição", true},
        RepeatCase{"OtherError", "Orgao.txt", "01", "Órgão sem código", true},
        RepeatCase{"AccentDiffers", "Orgao.txt", "01", "Orgão sem descrição", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FrameTest, TheCounterLabelIsSingularForOneErrorOnly) {
    // The singular form is used only for exactly one error; 2 and 15 both take the plural.
    const std::pair<int, const char*> cases[] = {
        {1, "1 Erro Encontrado."}, {2, "2 Erros Encontrados."}, {15, "15 Erros Encontrados."}};
    for (const auto& [count, label] : cases)
        EXPECT_EQ(WriterContext::errorCountLabel(count), label);

    begin("Orgao.txt");
    frame.logError(1, "01", "S", "Primeiro");
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(WriterContext::errorCountLabel(events.errors.back().second), "1 Erro Encontrado.");
    // A different message under the same id is a new error, so the running count reaches 2.
    frame.logError(1, "01", "S", "Segundo");
    ASSERT_EQ(events.errors.size(), 2u);
    EXPECT_EQ(WriterContext::errorCountLabel(events.errors.back().second), "2 Erros Encontrados.");
}

TEST_F(FrameTest, FilesWithErrorsAreListedInTheOrderOfTheirFirstError) {
    // Files are begun again without being finished, which the frame allows. The last pair repeats
    // Cargo.txt "A".
    const std::pair<const char*, const char*> calls[] = {{"Orgao.txt", "A"}, {"Fonte.txt", "A"},
                                                         {"Orgao.txt", "B"}, {"Cargo.txt", "A"},
                                                         {"Fonte.txt", "B"}, {"Cargo.txt", "A"}};
    for (const auto& [file, error] : calls) {
        begin(file);
        frame.logError(1, "ID", "S", error);
    }
    // Each file appears once, at the place of its first error.
    EXPECT_EQ(frame.report().filesWithErrors,
              (std::vector<std::string>{"Orgao.txt", "Fonte.txt", "Cargo.txt"}));
    // Six calls less the one repeat make 5.
    EXPECT_EQ(frame.report().errorCount, 5);
}

TEST_F(FrameTest, ANewMonthStartsWithoutErrorsOrFiles) {
    begin("Orgao.txt");
    frame.logError(1, "ID", "S", "E");
    frame.dropEmptyFile();
    ASSERT_TRUE(frame.finishFile());

    // stopMonth asks for a stop that lasts only until the month is reset.
    control.stopMonth();

    // resetMonth clears the log, the file list and the counters, and sets the overall maximum for
    // a fresh month.
    frame.resetMonth();

    EXPECT_TRUE(frame.report().log.rows().empty());
    EXPECT_TRUE(frame.report().filesWithErrors.empty());
    EXPECT_TRUE(frame.report().files.empty());
    EXPECT_FALSE(frame.report().withErrors);
    EXPECT_FALSE(control.stopRequested()) << "a stop that was not a cancel ends with its month";
    EXPECT_EQ(frame.report().errorCount, 0);
    EXPECT_EQ(control.progress().overall, 0);
    // Two steps for each file of the catalogue.
    EXPECT_EQ(control.progress().overallMaximum, 130);
    // 130 = 65 catalogue files × 2 steps per file.
    EXPECT_EQ(control.progress().overallMaximum,
              static_cast<int>(writerCatalog().size()) * Progress::kStepsPerFile);

    // A cancel outlives the month.
    control.cancel();
    frame.resetMonth();
    // A cancel survives resetMonth, so no later month starts after the button is pressed.
    EXPECT_TRUE(control.stopRequested());
}

// --- titles -------------------------------------------------------------------------------

TEST(FileTitles, AnyCaseOfAKnownNameGivesItsTitleAndAnyOtherNameNone) {
    // Names match in any letter case but otherwise exactly. A trailing space, a missing extension
    // or an unknown name gives an empty title. The titles are compared as they stand.
    const std::pair<const char*, const char*> cases[] = {
        {"ContaCont.txt", "02. Cadastro/Plano de Contas"},
        {"CONTACONT.TXT", "02. Cadastro/Plano de Contas"},
        {"contacont.txt", "02. Cadastro/Plano de Contas"},
        {"Cargo.txt", "01. Cadastro/Cargos  (Folha Pagto)"},
        {"UnidOrca.txt", "02. Orçamento/Unidade Orçamentária"},
        {"BenefPen.txt", "36. Atos de Pessaol/Beneficiários Pensão"},
        {"ProvApo.txt", "37. Atos de Pessaol/Proventos Aposentadoria"},
        {"Bilhete.txt", "47. Informes Mensais/Empenho/Pagamento"},
        {"ObraContrato.txt", "49. Informes/Mensais/Obra Contrato"},
        {"TermoCont.txt", "99. Informes Mensais/Contratos/Termo de Cessão de Direito"},
        {"CertCont.txt", "99. Informes Mensais/Contratos/Certidoes"},
        {"CertAditivo.txt", "99. Informes Mensais/Contratos/Certidões de Aditivo de Contrato"},
        {"RestosAP.txt", "46. Informes/Restos a Pagar/Pagamentos/Cancelamentos"},
        {"DocDiver.txt", "22. Informes/exec. orçamentária/Empenhos/Pagamentos/Diversos"},
        {"ContaCont", ""},
        {"ContaCont.txt ", ""},
        {"LOG_ERROS.XML", ""},
        {"", ""},
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(fileTitle(name), title) << name;
}

// --- the bytes of a record ----------------------------------------------------------------

TEST_F(FrameTest, ARecordOfHostileTextKeepsItsLayoutLengthInWindows1252) {
    // Record length 32 = 4 + 12 + 10 + 6, so each line in the file is 34 bytes with CR LF.
    const FileLayout layout("Orgao.txt", 4 + 12 + 10 + 6,
                            {zeros("COD", 4), text("NOME", 12), clean("OBS", 10), text("FIM", 6)});
    begin("Orgao.txt");
    Record record(layout);
    // CR, LF, quotes, a character Windows-1252 has at 0x80 (€), one it lacks (Ω) and one
    // outside the basic plane (😀): each character is one byte in the file.
    record.set("COD", "7")
        .set("NOME", "a\r\nb\"c'\xCE\xA9\xF0\x9F\x98\x80\xE2\x82\xAC\xC3\xA9")
        .set("OBS", "\r\n")
        .set("FIM", "\n\n\n\n\n\n\n\n");
    frame.writeRecord(record);
    // Forty characters are cut to the field's 12, so a long value never pushes later fields along.
    record.set("NOME", FieldValue(std::string(40, 'x')))
        .set("OBS", "\"'\"'")
        .set("FIM", "\xE2\x86\x92"); // not in Windows-1252
    frame.writeRecord(record);
    frame.closeFile();
    ASSERT_TRUE(frame.finishFile());

    const std::string bytes = readBytes(target());
    // A line break between words leaves one space.
    const std::string first = std::string("0007") + "a b\"c'??\x80\xE9  " + std::string(10, ' ') +
                              std::string(6, ' ') + "\r\n";
    ASSERT_EQ(bytes.size(), 2u * (32u + 2u));
    EXPECT_EQ(bytes.substr(0, 34), first);
    EXPECT_EQ(bytes.substr(34, 16), "0007" + std::string(12, 'x'));
    // Offset 60 = 34 + 4 + 12 + 10 is where FIM of the second record starts: the single '→' became
    // '?', padded to 6 before CR LF.
    EXPECT_EQ(bytes.substr(50 + 10, 8), "?     \r\n");
    EXPECT_EQ(frame.report().files[0].records, "2");
}

TEST_F(FrameTest, ControlCharactersReachNeitherTheFileNorTheLog) {
    using namespace std::string_literals;
    // Record length 24 = 4 + 10 + 10.
    const FileLayout layout("Orgao.txt", 4 + 10 + 10,
                            {zeros("COD", 4), text("NOME", 10), clean("OBS", 10)});
    begin("Orgao.txt");
    Record record(layout);
    // ESC (a terminal colour sequence), BEL, TAB, NUL, DEL and FF as a damaged base may hold.
    record.set("COD", "1").set("NOME", "a\x1b[1mb\a\tc\0d"s).set("OBS", "x\x7fy\fz");
    frame.writeRecord(record);
    // The NUL after "erro" is kept by the string literal, so the log sees "x" after it.
    frame.logError(1, "id\x1b", "sol\a", "erro\0x"s);
    frame.closeFile();
    ASSERT_TRUE(frame.finishFile());

    // Each control character in NOME becomes one space, and the 'd' after the tenth character is
    // cut off. The clean field OBS also turns DEL and FF into spaces, but upper-cases its letters
    // to "X Y Z".
    EXPECT_EQ(readBytes(target()), "0001a [1mb  c X Y Z     \r\n");
    const auto& rows = frame.report().log.rows();
    ASSERT_EQ(rows.size(), 1u);
    // The log replaces control characters with spaces too, so ESC, BEL and NUL each become one
    // space.
    EXPECT_EQ(rows[0].id, "id ");
    EXPECT_EQ(rows[0].solucao, "sol ");
    EXPECT_EQ(rows[0].erro, "erro x");
}

} // namespace
} // namespace tcerj::sigfis
