// Writers on several connections at once must give exactly what one worker gives: the
// same files byte for byte, the same log, file list and events in the same order.
#include "app/session.h"
#include "common/text_filters.h"
#include "demo/installation.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_run.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

// Everything a run tells, as one transcript; progress is left out (it moves in steps of a
// file when writers run at once).
struct Transcript : GenerationEvents {
    // Every event in the order the run gave it; the two runs compare these lines one by one.
    std::vector<std::string> lines;
    // Set only by a cancelling run; it is called at the first fileAdded and then cleared, so it
    // fires once.
    std::function<void()> onFirstFile;
    void fileAdded(std::size_t i, const FileEntry& e) override {
        lines.push_back("add " + std::to_string(i) + " " + describe(e));
        if (onFirstFile) {
            onFirstFile();
            onFirstFile = nullptr;
        }
    }
    void fileUpdated(std::size_t i, const FileEntry& e) override {
        lines.push_back("upd " + std::to_string(i) + " " + describe(e));
    }
    void fileRemoved(std::size_t i) override { lines.push_back("del " + std::to_string(i)); }
    void sqlEchoed(const std::string& t) override { lines.push_back("sql " + t); }
    // The count is part of the line, so a difference in the running error count between runs also
    // shows.
    void errorLogged(const ErrorRow& r, int count) override {
        lines.push_back("err " + std::to_string(count) + " " + r.tipo + "|" + r.id + "|" + r.erro +
                        "|" + r.solucao);
    }
    void warning(const UserMessage& m) override { lines.push_back("warn " + m.text); }
    void statusChanged(const std::string& t) override { lines.push_back("status " + t); }
    void monthStarted(int m, const std::string& t) override {
        lines.push_back("month " + std::to_string(m) + " " + t);
    }
    void monthFinished(int m) override { lines.push_back("end " + std::to_string(m)); }
    // The state is written as its integer value; used both for the transcript and to compare the
    // months' file entries.
    static std::string describe(const FileEntry& e) {
        return e.file + "|" + e.records + "|" + e.size + "|" + e.errors + "|" +
               std::to_string(static_cast<int>(e.state));
    }
};

// Maps each regular file's path relative to root to its bytes; std::map keeps the paths sorted, so
// two folders compare equal whatever order the directory walk gives.
std::map<std::string, std::string> folderBytes(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class ParallelRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so pattern then
        // holds the real path.
        std::string pattern = (fs::temp_directory_path() / "tcerj-parallel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // A heap path shared by every test of the suite; the demo installation is built once, at
        // test scale, inside it.
        folder_ = new fs::path(pattern);
        demo::GeneratorOptions options;
        options.scale = demo::Scale::Teste;
        demo::createInstallation(*folder_, options, false);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*folder_, ec);
        delete folder_;
    }

    struct Result {
        RunOutcome outcome;
        std::vector<std::string> transcript;
        std::map<std::string, std::string> files;
    };

    // `earlier`: files (path under the output folder -> bytes) of an earlier run.
    Result generate(int month, int workers, const std::string& name, bool cancelAtFirstFile = false,
                    const std::map<std::string, std::string>& earlier = {}) {
        // The callback answers every lookup with no value.
        Session session = Session::open(
            ZephIni(*folder_, [](std::string_view) { return std::optional<std::string>(); }));
        Transcript events;
        RunControl control(events);
        // Every field but month and output root is fixed, so two runs differ only in workers,
        // month and folder.
        GenerationRequest request;
        request.entity = 1;
        request.managingUnit = "0001";
        request.responsible.name = "RESPONSAVEL DE TESTE";
        request.responsible.cpf = "11144477735";
        request.entityName = "PREFEITURA";
        request.month = month;
        // Each run writes under its own subfolder of the installation, so runs never see each
        // other's files.
        request.outputRoot = *folder_ / name;
        fs::create_directories(request.outputRoot);
        // Seeds the output folder with an earlier run's files before generating, creating their
        // parent folders first.
        for (const auto& [file, bytes] : earlier) {
            fs::create_directories((request.outputRoot / file).parent_path());
            std::ofstream(request.outputRoot / file, std::ios::binary) << bytes;
        }
        // Selects every available writer, upper-cased, so the runs compare the whole catalogue.
        for (const auto& entry : writerCatalog())
            if (entry.available())
                request.files.insert(upperAscii(entry.fileName));
        if (cancelAtFirstFile)
            events.onFirstFile = [&control] { control.cancel(); };
        Result r;
        // workers sets how many writers run at once; 1 gives the reference result.
        r.outcome = generateMonths(session, control, request, workers);
        r.transcript = events.lines;
        r.files = folderBytes(request.outputRoot);
        return r;
    }

    static fs::path* folder_;
};

fs::path* ParallelRun::folder_ = nullptr;

TEST_F(ParallelRun, EveryMonthGivesWhatOneWorkerGives) {
    const Result one = generate(kAllMonths, 1, "um");
    const Result three = generate(kAllMonths, 3, "tres");

    // Without this check two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(one.files.empty());
    EXPECT_EQ(one.files, three.files);
    EXPECT_EQ(one.transcript, three.transcript);
    ASSERT_EQ(one.outcome.months.size(), three.outcome.months.size());
    EXPECT_EQ(one.outcome.end, three.outcome.end);
    for (std::size_t m = 0; m < one.outcome.months.size(); ++m) {
        const auto& a = one.outcome.months[m];
        const auto& b = three.outcome.months[m];
        EXPECT_EQ(a.withErrors, b.withErrors);
        ASSERT_EQ(a.errors.size(), b.errors.size());
        for (std::size_t i = 0; i < a.errors.size(); ++i)
            EXPECT_EQ(a.errors[i].tipo + a.errors[i].id + a.errors[i].erro,
                      b.errors[i].tipo + b.errors[i].id + b.errors[i].erro);
        ASSERT_EQ(a.files.size(), b.files.size());
        for (std::size_t i = 0; i < a.files.size(); ++i)
            EXPECT_EQ(Transcript::describe(a.files[i]), Transcript::describe(b.files[i]));
    }
}

// Cancelled while workers write: each finishes its file, and the month's folder stays what
// an earlier run left, byte for byte, with nothing of this run beside it.
TEST_F(ParallelRun, ACancelLeavesTheMonthFolderAsItWas) {
    // Files left by an earlier generation of month 3, under the month folder's name.
    const std::map<std::string, std::string> earlier{
        {monthFolderName(3) + "/Empenho.txt", "de uma geração anterior\r\n"},
        {monthFolderName(3) + "/Orgao.txt", "idem\r\n"}};
    // Month 3 only, two workers, cancelled at the first added file.
    const Result r = generate(3, 2, "cancelado", true, earlier);
    EXPECT_EQ(r.outcome.end, RunEnd::Cancelled);
    ASSERT_EQ(r.outcome.months.size(), 1u);
    EXPECT_TRUE(r.outcome.months[0].cancelled);
    // Equal maps mean no file was added, changed or removed by the cancelled run.
    EXPECT_EQ(r.files, earlier);
    std::vector<std::string> beside;
    // Lists the run's root folder itself, not recursively, so any file or folder the run left
    // beside the month folder would show.
    for (const auto& e : fs::directory_iterator(*folder_ / "cancelado"))
        beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{monthFolderName(3)});
}

} // namespace
} // namespace tcerj::sigfis
