// The server dies in the middle of a month's generation (killed, as a crash or a pulled plug
// does): the run fails saying, in Portuguese, which month and file it was in and that the
// connection was lost, and the month folder is exactly what it was before the run: the same
// files with the same bytes, no hidden folder and no temporary file left. And two
// workstations writing one month folder: the second is refused at once, naming the folder.
#include "common/error.h"
#include "common/text_filters.h"
#include "sigfis/catalog.h"
#include "sigfis/frame.h"
#include "sigfis/generation_run.h"
#include "sigfis/generation_use_case.h"
#include "tests/support/firebird_server.h"
#include "tests/support/month_folder_files.h"
#include "tests/support/server_installation.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;
using namespace tcerj::sigfis;

[[maybe_unused]] ::testing::Environment* const serverEnvironment =
    ::testing::AddGlobalTestEnvironment(new FirebirdServerEnvironment);

// Every entry under the folder, files with their bytes (hidden ones too).
std::map<std::string, std::string> treeBytes(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[fs::relative(e.path(), root).string()] =
            e.is_regular_file() ? slurp(e.path()) : std::string("<pasta>");
    return out;
}

struct HookEvents : GenerationEvents {
    std::function<void(const FileEntry&)> onAdded;
    std::vector<std::string> added;
    void fileAdded(std::size_t, const FileEntry& entry) override {
        added.push_back(entry.file);
        if (onAdded)
            onAdded(entry);
    }
};

class ServerFailure : public ::testing::Test {
protected:
    void SetUp() override {
        TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER();
        inst_.emplace(ServerInstallation::make(folder_.path()));
        inst_->pointAtServer();
        output_ = folder_.path() / "saida";
        fs::create_directories(output_);
    }

    // March of entity 1, every file this version generates, into the output folder.
    GenerationRequest marchRequest(Session& session) const {
        GenerationSettings typed;
        typed.nome = "MARIA DA SILVA";
        typed.cpf = "11144477735";
        typed.caminho = output_.string() + "/";
        typed.unidade = "1511";
        typed.codEnt = "1";
        typed.setMonth(3);
        GenerationChoices choices;
        for (const auto& entry : writerCatalog())
            if (entry.available())
                choices.files.insert(upperAscii(entry.fileName));
        GenerationStart start = prepareGeneration(typed, std::move(choices), session);
        EXPECT_TRUE(start.passed()) << (start.check.failure ? start.check.failure->text : "");
        return start.request;
    }

    fs::path march() const { return output_ / monthFolderName(3); }

    TempFolder folder_{"tcerj-servidor-falha-"};
    std::optional<ServerInstallation> inst_;
    fs::path output_;
};

TEST_F(ServerFailure, AServerKilledMidwayLeavesTheMonthFolderAsItWas) {
    // The folder of an earlier run, and a file of the user's beside the court files.
    writeBytes(march() / "Empenho.txt", "de uma geração anterior\r\n");
    writeBytes(march() / "Orgao.txt", "idem\r\n");
    writeBytes(march() / "leia-me.txt", "anotação do contador");
    const auto before = treeBytes(output_);
    const fs::path log = inst_->programFolder() / "LOG_ERROS.XML";
    const bool hadLog = fs::exists(log);
    const std::string logBefore = hadLog ? slurp(log) : std::string();

    Session session = inst_->openSession();
    const GenerationRequest request = marchRequest(session);
    HookEvents events;
    RunControl control(events);
    // Killed when the run reaches its tenth file: several files are written by then.
    events.onAdded = [&events](const FileEntry&) {
        if (events.added.size() == 10)
            FirebirdTestServer::instance().killAbruptly();
    };
    std::string inProgress;
    try {
        generateMonths(session, control, request, 1);
        ADD_FAILURE() << "the run went on without its server";
    } catch (const GenerationFailed& e) {
        const std::string text = e.what();
        inProgress = events.added.at(9);
        EXPECT_EQ(text.rfind("A geração parou em 03 - Março, no arquivo " + inProgress +
                                 ": a "
                                 "conexão com o banco de dados foi perdida",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("A pasta MENSAL (03 - Março) ficou como estava."), std::string::npos)
            << text;
        EXPECT_TRUE(e.finished().months.empty());
    }
    EXPECT_EQ(events.added.size(), 10u) << "no file began after the connection was lost";
    // Byte for byte what it was; nothing of the run beside it (no hidden folder, no lock
    // file, no manifest, no temporary file).
    EXPECT_EQ(treeBytes(output_), before);
    EXPECT_EQ(fs::exists(log), hadLog);
    if (hadLog) {
        EXPECT_EQ(slurp(log), logBefore);
    }
    for (const auto& e : fs::recursive_directory_iterator(inst_->programFolder()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
    FirebirdTestServer::instance().restart(); // for the tests after this one
}

// Two workstations on the server generating into one month folder at once: the second is
// refused as soon as it reaches the folder, with the folder's name and who holds it, and
// the first one's month is complete.
TEST_F(ServerFailure, ASecondWorkstationWritingTheSameFolderIsRefusedAtOnce) {
    Session first = inst_->openSession();
    Session second = inst_->openSession();
    const GenerationRequest request = marchRequest(first);
    HookEvents firstEvents;
    RunControl firstControl(firstEvents);
    std::string refusal;
    bool secondFinished = false;
    firstEvents.onAdded = [&](const FileEntry&) {
        if (firstEvents.added.size() != 3)
            return;
        HookEvents secondEvents;
        RunControl secondControl(secondEvents);
        try {
            generateMonths(second, secondControl, request, 1);
            secondFinished = true;
        } catch (const UserError& e) {
            refusal = e.what();
        }
        EXPECT_TRUE(secondEvents.added.empty()) << "the second run began no file";
    };
    const RunOutcome outcome = generateMonths(first, firstControl, request, 1);
    EXPECT_FALSE(secondFinished);
    EXPECT_NE(refusal.find(march().string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("está sendo gravada por outra geração"), std::string::npos) << refusal;
    ASSERT_EQ(outcome.months.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(march() / "Empenho.txt"));
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(output_))
        beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{monthFolderName(3),
                                                monthFolderName(3) + ".manifesto.txt"}));
}

} // namespace
} // namespace tcerj::test
