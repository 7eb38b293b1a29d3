// The monthly run on an empty trial installation (ledger locked at the end of March):
// the lock rule, cancellation, an empty month and the pre-checks.
//
// The writers of files never offered (payroll, works, cession) begin and drop their file
// when marked; the run itself does not refuse them, so these tests mark them to watch
// files begin and end without depending on the writers built elsewhere.
#include "common/error.h"
#include "common/file_io.h"
#include "common/folder_lock.h"
#include "common/text_filters.h"
#include "common/utf8_path.h"
#include "db/error.h"
#include "params/datapacket_io.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_run.h"
#include "sigfis/month_manifest.h"
#include "sigfis_fixture_support.h"
#include "tests/support/month_folder_files.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

struct WatchingEvents : test::RecordingEvents {
    std::vector<std::string> added;
    std::vector<int> months;
    std::function<void(const FileEntry&)> onAdded;
    void fileAdded(std::size_t, const FileEntry& entry) override {
        added.push_back(entry.file);
        if (onAdded)
            onAdded(entry);
    }
    void monthStarted(int month, const std::string&) override { months.push_back(month); }
};

class GenerationRun : public ::testing::Test {
protected:
    GenerationRun() : control_(events_), request_(fixture_.month().request) {
        fs::remove_all(request_.outputRoot);
        fs::create_directories(request_.outputRoot);
    }
    void setLock(const char* date) {
        fixture_.db().execute(std::string("UPDATE TABEMPRESA SET TRAVADIARIO = ") + date +
                              " WHERE EMPRESA = 1");
    }
    void mark(std::initializer_list<const char*> files) {
        for (const char* f : files)
            request_.files.insert(f);
    }
    RunOutcome run(int month) {
        request_.month = month;
        return generateMonths(fixture_.session(), control_, request_);
    }
    fs::path monthFolder(int month) const { return request_.outputRoot / monthFolderName(month); }
    // Every file under the folder, by its name relative to it, with its bytes.
    static std::map<std::string, std::string> folderBytes(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                files[fs::relative(e.path(), folder).string()] = test::slurp(e.path());
        return files;
    }
    std::vector<std::string> folderContents(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A ledger entry of the month on an account without its court code.
    void ledgerWithoutRelatedChart(const char* date) {
        auto& db = fixture_.db();
        db.execute("UPDATE CONPLA_TCE SET CODIGO_TCE = NULL");
        db.execute("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('T1', 'TESTE') "
                   "MATCHING (BALCO)");
        static int sequence = 900000;
        db.execute("INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DATAE, UG) VALUES (?, 'T1', ?, 1)",
                   {std::int64_t{++sequence}, *Date::parseBrazilian(date)});
    }

    test::SigfisFixture fixture_;
    WatchingEvents events_;
    RunControl control_;
    GenerationRequest request_;
};

TEST_F(GenerationRun, TheLedgerLockDecidesWhichMonthsRun) {
    const struct {
        const char* lock;
        int month;
        RunEnd end;
        int lockStoppedAt;
        std::vector<int> months;
    } cases[] = {
        {"'2018-03-31'", 4, RunEnd::StoppedByLock, 4, {}},
        {"'2018-03-15'", 3, RunEnd::StoppedByLock, 3, {}},
        {"'2018-03-31'", 3, RunEnd::Completed, 0, {3}},
        {"NULL", 12, RunEnd::Completed, 0, {12}},
        {"'2018-03-31'", kAllMonths, RunEnd::Completed, 4, {1, 2, 3}},
        {"'2018-02-28'", kAllMonths, RunEnd::Completed, 3, {1, 2}},
        {"NULL", kAllMonths, RunEnd::Completed, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"'2017-12-31'", kAllMonths, RunEnd::StoppedByLock, 1, {}},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.lock) + " month " + std::to_string(c.month);
        fs::remove_all(request_.outputRoot);
        fs::create_directories(request_.outputRoot);
        setLock(c.lock);
        const RunOutcome outcome = run(c.month);
        EXPECT_EQ(outcome.end, c.end) << label;
        EXPECT_EQ(outcome.lockStoppedAt, c.lockStoppedAt) << label;
        std::vector<int> months;
        std::vector<std::string> folders;
        for (const auto& m : outcome.months) {
            months.push_back(m.month);
            folders.push_back(monthFolderName(m.month));
            // Each month generated has its manifest beside its folder.
            folders.push_back(monthFolderName(m.month) + ".manifesto.txt");
            EXPECT_EQ(m.folder, monthFolder(m.month)) << label;
        }
        EXPECT_EQ(months, c.months) << label;
        std::sort(folders.begin(), folders.end());
        // Only the months generated have a folder: past the lock nothing is written.
        EXPECT_EQ(folderContents(request_.outputRoot), folders) << label;
        EXPECT_EQ(outcome.success(), c.end == RunEnd::Completed) << label;
    }
}

TEST_F(GenerationRun, AMonthPastTheLockBeginsNoFile) {
    setLock("'2018-03-31'");
    mark({"CARGO.TXT"});
    const RunOutcome outcome = run(4);
    EXPECT_EQ(outcome.end, RunEnd::StoppedByLock);
    EXPECT_FALSE(outcome.success());
    EXPECT_TRUE(events_.added.empty());
    EXPECT_TRUE(events_.months.empty());
    EXPECT_FALSE(fs::exists(monthFolder(4)));
}

TEST_F(GenerationRun, CancelFinishesTheCurrentFileAndBeginsNoOther) {
    mark({"CARGO.TXT", "MAOOBRA.TXT", "BOLSA.TXT"});
    // January's folder of an earlier run: the cancelled month leaves it as it was.
    test::writeBytes(monthFolder(1) / "Cargo.txt", "de uma geração anterior\r\n");
    test::writeBytes(monthFolder(1) / "MaoObra.txt", "idem\r\n");
    const auto before = folderBytes(monthFolder(1));
    events_.onAdded = [this](const FileEntry& entry) {
        if (entry.file == "MaoObra.txt")
            control_.cancel();
    };
    const RunOutcome outcome = run(kAllMonths);
    EXPECT_EQ(outcome.end, RunEnd::Cancelled);
    EXPECT_FALSE(outcome.success());
    ASSERT_EQ(outcome.months.size(), 1u); // February never starts
    const MonthResult& january = outcome.months[0];
    EXPECT_TRUE(january.cancelled);
    EXPECT_EQ(events_.added, (std::vector<std::string>{"Cargo.txt", "MaoObra.txt"}));
    ASSERT_EQ(january.files.size(), 2u);
    EXPECT_EQ(january.files[0].state, FileState::Empty);
    // The file in progress ran to its end, and its entry says what it is (here: no rows).
    EXPECT_EQ(january.files[1].state, FileState::Empty);
    EXPECT_EQ(folderBytes(monthFolder(1)), before);
    EXPECT_FALSE(fs::exists(monthFolder(2)));
    // Nothing of the run beside it: no hidden folder, no lock, no manifest.
    EXPECT_EQ(folderContents(request_.outputRoot), std::vector<std::string>{monthFolderName(1)});
}

// A second stop (Ctrl+C twice) does not wait for the file in progress: the run ends as
// cancelled at once, and neither a temporary file nor the hidden month folder stays.
TEST_F(GenerationRun, ASecondStopEndsAtOnceAndLeavesNothingBehind) {
    mark({"CARGO.TXT", "MAOOBRA.TXT", "BOLSA.TXT"});
    test::writeBytes(monthFolder(3) / "Cargo.txt", "de uma geração anterior\r\n");
    const auto before = folderBytes(monthFolder(3));
    events_.onAdded = [this](const FileEntry& entry) {
        if (entry.file == "Cargo.txt") {
            control_.cancel();
            control_.abort();
        }
    };
    const RunOutcome outcome = run(3);
    EXPECT_EQ(outcome.end, RunEnd::Cancelled);
    EXPECT_TRUE(outcome.months.empty()) << "the month in progress is not reported as done";
    EXPECT_EQ(events_.added, std::vector<std::string>{"Cargo.txt"}) << "no later file began";
    EXPECT_EQ(folderBytes(monthFolder(3)), before);
    EXPECT_EQ(folderContents(request_.outputRoot), std::vector<std::string>{monthFolderName(3)});
}

// A month that fails midway leaves its folder exactly as it was and says so; the months
// finished before it are in place with their new files.
TEST_F(GenerationRun, AMonthThatFailsMidwayLeavesItsFolderAsItWas) {
    mark({"CARGO.TXT", "MAOOBRA.TXT", "BOLSA.TXT"});
    setLock("'2018-03-31'");
    for (int month : {1, 2}) {
        test::writeBytes(monthFolder(month) / "Cargo.txt", "de uma geração anterior\r\n");
        test::writeBytes(monthFolder(month) / "Orgao.txt", "não escolhido nesta geração\r\n");
    }
    const auto februaryBefore = folderBytes(monthFolder(2));
    events_.onAdded = [this](const FileEntry& entry) {
        if (entry.file == "MaoObra.txt" && events_.months.back() == 2)
            throw UserError("Disco cheio");
    };
    try {
        run(kAllMonths);
        ADD_FAILURE() << "the run went on";
    } catch (const GenerationFailed& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("A geração parou em 02 - Fevereiro, no arquivo MaoObra.txt: Disco "
                             "cheio. A pasta MENSAL (02 - Fevereiro) ficou como estava.",
                             0),
                  0u)
            << text;
        ASSERT_EQ(e.finished().months.size(), 1u);
    }
    EXPECT_EQ(folderBytes(monthFolder(2)), februaryBefore);
    // January finished: its empty Cargo.txt went, the file it did not choose stayed.
    EXPECT_EQ(folderBytes(monthFolder(1)), (std::map<std::string, std::string>{
                                               {"Orgao.txt", "não escolhido nesta geração\r\n"}}));
    EXPECT_EQ(folderContents(request_.outputRoot),
              (std::vector<std::string>{monthFolderName(1), monthFolderName(1) + ".manifesto.txt",
                                        monthFolderName(2)}));
}

// What a finished month's folder keeps of the folder before it: everything this program did
// not write in this run (the user's files and folders, court files not chosen this time),
// but not the files this run began (rewritten, or gone when empty) nor temporary files of an
// interrupted write. The manifest describes the folder in place.
TEST_F(GenerationRun, AFinishedMonthKeepsWhatItDidNotWrite) {
    mark({"CARGO.TXT", "MAOOBRA.TXT"});
    const fs::path folder = monthFolder(3);
    test::writeBytes(folder / "Cargo.txt", "de uma geração anterior\r\n");
    test::writeBytes(folder / "Orgao.txt", "não escolhido nesta geração\r\n");
    test::writeBytes(folder / "leia-me do contador.txt", "não apagar");
    test::writeBytes(folder / "comprovantes" / "recibo.pdf", "%PDF");
    test::writeBytes(folder / "Empenho.txt.tmp1234_5", "pela metade");
    test::writeBytes(folder / "Empenho.txt.tmp", "pela metade");
    const RunOutcome outcome = run(3);
    ASSERT_EQ(outcome.months.size(), 1u);
    EXPECT_EQ(folderBytes(folder),
              (std::map<std::string, std::string>{{"Orgao.txt", "não escolhido nesta geração\r\n"},
                                                  {"comprovantes/recibo.pdf", "%PDF"},
                                                  {"leia-me do contador.txt", "não apagar"}}));
    const auto manifest = readMonthManifest(folder);
    ASSERT_TRUE(manifest.has_value());
    EXPECT_TRUE(manifest->matchesFolder);
}

TEST_F(GenerationRun, CancelBeforeAnyFileStillEndsCancelled) {
    mark({"CARGO.TXT"});
    struct CancelAtStart : WatchingEvents {
        RunControl* control = nullptr;
        void monthStarted(int, const std::string&) override { control->cancel(); }
    } events;
    RunControl control(events);
    events.control = &control;
    request_.month = 3;
    const RunOutcome outcome = generateMonths(fixture_.session(), control, request_);
    EXPECT_EQ(outcome.end, RunEnd::Cancelled);
    EXPECT_FALSE(outcome.success());
    EXPECT_TRUE(events.added.empty());
}

TEST_F(GenerationRun, AnEmptyMonthDropsEveryFile) {
    // Every file that can be chosen, and the never-offered ones, which always come out empty.
    std::vector<std::string> marked;
    for (const auto& entry : writerCatalog()) {
        if (entry.available() || entry.listing != Listing::Selectable) {
            request_.files.insert(upperAscii(entry.fileName));
            marked.emplace_back(entry.fileName);
        }
    }
    const RunOutcome outcome = run(3);
    ASSERT_EQ(outcome.months.size(), 1u);
    EXPECT_TRUE(outcome.success());
    // Only the reconciliation files tell the user that the month has no registers.
    ASSERT_EQ(events_.warnings.size(), 2u);
    EXPECT_TRUE(
        events_.warnings[0].text.starts_with("É necessário gerar as sequências de Conciliação."));
    EXPECT_TRUE(
        events_.warnings[1].text.starts_with("É necessário gerar as sequências de Regularização."));
    const MonthResult& march = outcome.months[0];
    std::vector<std::string> listed;
    for (const auto& f : march.files) {
        listed.push_back(f.file);
        const bool onDisk = fs::exists(march.folder / f.file);
        EXPECT_EQ(onDisk, f.state != FileState::Empty) << f.file;
        const auto* entry = findCatalogEntry(f.file);
        if (entry->listing != Listing::Selectable) {
            EXPECT_EQ(f.state, FileState::Empty) << f.file;
        }
    }
    EXPECT_EQ(listed, marked); // in the calling order
}

TEST_F(GenerationRun, ShowingOnlyFilledFilesLeavesEmptyOnesOffTheList) {
    mark({"CARGO.TXT", "AREA.TXT"});
    request_.options.filledFilesOnly = true;
    const RunOutcome outcome = run(3);
    ASSERT_EQ(outcome.months.size(), 1u);
    EXPECT_EQ(events_.added.size(), 2u);
    EXPECT_TRUE(outcome.months[0].files.empty());
}

TEST_F(GenerationRun, LedgerWithoutRelatedChartStopsTheMonthWithALogRow) {
    ledgerWithoutRelatedChart("15/03/2018");
    mark({"CARGO.TXT"});
    const RunOutcome outcome = run(3);
    ASSERT_EQ(events_.warnings.size(), 1u);
    EXPECT_EQ(events_.warnings[0].title, "Atenção");
    EXPECT_EQ(events_.warnings[0].text, "Plano de Contas não Parametrizado!");
    EXPECT_TRUE(events_.added.empty()); // no file begins
    ASSERT_EQ(outcome.months.size(), 1u);
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_FALSE(outcome.success());
    const auto& errors = outcome.months[0].errors;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].tipo, "PLANO DE CONTAS");
    EXPECT_EQ(errors[0].id, "VAZIO");
    EXPECT_EQ(errors[0].erro, "Plano de Contas sem Parametrização.");
    EXPECT_EQ(errors[0].solucao, "Necessário Parametrizar o Plano antes de Prosseguir. Neste "
                                 "Sistema > Relacionamento > Plano de Contas");
    const DataPacket saved = loadDataPacketFile(fixture_.programFolder() / kErrorLogFile);
    ASSERT_EQ(saved.rowCount(), 1u);
    EXPECT_EQ(saved.text(0, "TIPO"), "PLANO DE CONTAS");
}

TEST_F(GenerationRun, BudgetActivityWithoutLedgerEntriesStopsTheMonthWithALogRow) {
    auto& db = fixture_.db();
    db.execute("INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (9001, 1)");
    db.execute("INSERT INTO DESPES (PKEMP, FICHA, DATAE) VALUES (9001, 9001, '2018-03-05')");
    mark({"CARGO.TXT"});
    const RunOutcome outcome = run(3);
    const std::string ug = "\"1 - " + request_.entityName + "\"!";
    ASSERT_EQ(events_.warnings.size(), 1u);
    EXPECT_EQ(events_.warnings[0].text,
              "Não há lançamentos no Diário na UG " + ug +
                  "\rNecessário Finalizar o periodo pedido e anteriores no Sistema "
                  "\"DIARIO/RAZÃO\"\r\rObs.: O Diário precisa esta sem erros. Caso tenha, podem "
                  "ocorrer inconsistências nos arquivos.");
    EXPECT_TRUE(events_.added.empty());
    ASSERT_EQ(outcome.months.size(), 1u);
    ASSERT_EQ(outcome.months[0].errors.size(), 1u);
    EXPECT_EQ(outcome.months[0].errors[0].tipo, "DIARIO RAZÃO");
    EXPECT_EQ(outcome.months[0].errors[0].erro, "Não há lançamentos no Diário na UG " + ug);
    EXPECT_FALSE(outcome.success());
    // Another month without activity passes.
    events_.warnings.clear();
    EXPECT_TRUE(run(2).success());
    EXPECT_TRUE(events_.warnings.empty());
}

TEST_F(GenerationRun, EveryMonthKeepsItsOwnErrorsAndEarlierErrorsSpoilTheRun) {
    ledgerWithoutRelatedChart("10/01/2018");
    const RunOutcome outcome = run(kAllMonths);
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    ASSERT_EQ(outcome.months.size(), 3u);
    EXPECT_TRUE(outcome.months[0].withErrors);
    EXPECT_EQ(outcome.months[0].errors.size(), 1u);
    EXPECT_FALSE(outcome.months[1].withErrors);
    EXPECT_TRUE(outcome.months[2].errors.empty());
    EXPECT_TRUE(outcome.anyErrors());
    EXPECT_FALSE(outcome.success()); // a clean March does not hide January
}

// A run that fails before its month is done leaves the log of the last month that was done,
// never an emptied one: the log is replaced only when a month ends.
TEST_F(GenerationRun, AFailedMonthKeepsTheLastFinishedMonthsLog) {
    mark({"CARGO.TXT"});
    ErrorLog earlier;
    earlier.add({7, "E", "Orgao.txt", "01", "Erro do mês anterior", "Corrija"});
    const fs::path log = fixture_.programFolder() / kErrorLogFile;
    earlier.save(log);
    const std::string before = readFileBytes(log);

    fs::remove_all(request_.outputRoot); // the month cannot be written
    EXPECT_THROW(run(3), UserError);
    EXPECT_EQ(readFileBytes(log), before);
}

// A month folder another generation is writing is refused at once, naming the folder and who
// writes it; once that one is done, the folder is free again and nothing is left beside it.
TEST_F(GenerationRun, AMonthFolderBeingWrittenByAnotherRunIsRefused) {
    mark({"CARGO.TXT"});
    fs::create_directories(monthFolder(3));
    std::string holder;
    auto other = FolderLock::tryLock(monthFolder(3), holder);
    ASSERT_NE(other, nullptr);
    try {
        run(3);
        ADD_FAILURE() << "the run went on";
    } catch (const UserError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(pathToUtf8(monthFolder(3))), std::string::npos) << text;
        EXPECT_NE(text.find("processo " + std::to_string(::getpid())), std::string::npos) << text;
    }
    other.reset();
    EXPECT_FALSE(fs::exists(FolderLock::notePathOf(monthFolder(3))));
    EXPECT_NO_THROW(run(3));
    EXPECT_NE(FolderLock::tryLock(monthFolder(3), holder), nullptr) << "let go after the run";
}

// A run that fails in a later month says which month (and file) it was in and which months
// were done before it; those keep their folder, and the log is the last finished month's.
TEST_F(GenerationRun, AFailureSaysWhereItStoppedAndKeepsTheMonthsDoneBefore) {
    mark({"CARGO.TXT"});
    setLock("'2018-03-31'");
    // February's folder cannot be made: a file holds its name.
    test::writeBytes(monthFolder(2), "não é uma pasta");
    try {
        run(kAllMonths);
        ADD_FAILURE() << "the run went on";
    } catch (const GenerationFailed& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("A geração parou em 02 - Fevereiro", 0), 0u) << text;
        EXPECT_NE(text.find("Concluído(s) antes, com arquivos e log gravados: 01 - Janeiro."),
                  std::string::npos)
            << text;
        ASSERT_EQ(e.finished().months.size(), 1u);
        EXPECT_EQ(e.finished().months[0].month, 1);
    }
    EXPECT_TRUE(fs::is_directory(monthFolder(1)));
    EXPECT_TRUE(fs::is_regular_file(monthFolder(2)));
}

TEST(GenerationFailure, ALostConnectionIsSaidInPortuguese) {
    const db::DbError lost("Error reading data from the connection.",
                           "Error reading data from the connection.", -902, {db::gds::netReadErr},
                           "08006");
    EXPECT_EQ(failureReason(lost).rfind("a conexão com o banco de dados foi perdida", 0), 0u);
    const db::DbError shut("connection shutdown", "connection shutdown", -902, {db::gds::shutdown},
                           "08003");
    EXPECT_EQ(failureReason(shut), failureReason(lost));
    // However the dead server shows (a write to the closed socket, the connection marked lost,
    // the attachment shut down), the user reads the same.
    for (const auto code :
         {db::gds::netWriteErr, db::gds::lostDbConnection, db::gds::attShutdown}) {
        const db::DbError dead("connection lost", "connection lost", -902, {code}, "08006");
        EXPECT_EQ(failureReason(dead), failureReason(lost)) << code;
    }
    EXPECT_EQ(failureReason(UserError("Disco cheio")), "Disco cheio");
}

} // namespace
} // namespace tcerj::sigfis
