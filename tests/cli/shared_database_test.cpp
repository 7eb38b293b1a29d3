// One embedded database used by several processes of the program at once: the desktop
// session kept open (here, this test process's own session) while two `tcerj gerar` run at the
// same time into two folders. Each run gives exactly what a lone run gives.
#include "app/session.h"
#include "cli_run_support.h"
#include "db/connection.h"
#include "db/embedded_engine.h"
#include "db/result_set.h"
#include "db/transaction.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <map>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> folderBytes(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = slurpFile(e.path());
    return files;
}

class SharedEmbeddedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        const CliRun created =
            runTcerj({"demo", "criar", folder_.path().string() + "/inst", "--escala", "teste"});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
    }
    fs::path programFolder() const { return folder_.path() / "inst"; }

    CliRun generate(const std::string& name) const {
        const fs::path output = folder_.path() / name;
        fs::create_directories(output);
        return runTcerj({"gerar", "--pasta-programa", programFolder().string(), "--mes", "03",
                         "--entidade", "1", "--unidade", "1511", "--saida", output.string(),
                         "--responsavel", "MARIA DA SILVA", "--cpf", "11144477735"});
    }
    Session openSession() const {
        return Session::open(ZephIni(
            programFolder(), [](std::string_view) { return std::optional<std::string>(); }));
    }

    TempFolder folder_{"tcerj-base-compartilhada-"};
};

TEST_F(SharedEmbeddedDatabase, TwoRunsAndAnOpenSessionUseOneDatabaseFileAtOnce) {
    const CliRun lone = generate("sozinha");
    ASSERT_EQ(lone.exitCode, 1) << lone.out << lone.err; // the trial data has errors on purpose
    const auto loneFiles = folderBytes(folder_.path() / "sozinha");
    ASSERT_TRUE(loneFiles.contains("MENSAL (03 - Março)/Empenho.txt"));

    // The desktop program open on the database, in the middle of a transaction.
    Session desktop = openSession();
    ASSERT_TRUE(desktop.connection().database().find(':') == std::string::npos)
        << "embedded, not through a server";
    db::Transaction reading = desktop.connection().begin(db::TransactionMode::ReadOnly);
    {
        auto rows = reading.query("SELECT COUNT(*) FROM TABEMPRESA");
        ASSERT_TRUE(rows.next());
    }

    auto first = std::async(std::launch::async, [this] { return generate("primeira"); });
    auto second = std::async(std::launch::async, [this] { return generate("segunda"); });
    const CliRun a = first.get();
    const CliRun b = second.get();
    EXPECT_EQ(a.exitCode, lone.exitCode) << a.out << a.err;
    EXPECT_EQ(b.exitCode, lone.exitCode) << b.out << b.err;
    EXPECT_EQ(a.err, lone.err);
    EXPECT_EQ(b.err, lone.err);
    EXPECT_EQ(folderBytes(folder_.path() / "primeira"), loneFiles);
    EXPECT_EQ(folderBytes(folder_.path() / "segunda"), loneFiles);

    // The desktop's session goes on working after them.
    auto rows = reading.query("SELECT COUNT(*) FROM TABEMPRESA");
    EXPECT_TRUE(rows.next());
}

TEST(EmbeddedEngine, TheProgramsProcessesRunTheEngineInTheSharedMode) {
    const std::string package =
        "#ServerMode = Super\n  ServerMode = Super\nDefaultDbCachePages = 2048\n";
    const std::string shared = db::sharedModeConfiguration(package);
    EXPECT_EQ(shared.find("  ServerMode = Super"), std::string::npos) << shared;
    EXPECT_NE(shared.find("#ServerMode = Super\n"), std::string::npos) << shared;
    EXPECT_NE(shared.find("DefaultDbCachePages = 2048\n"), std::string::npos) << shared;
    EXPECT_TRUE(shared.ends_with("ServerMode = SuperClassic\n")) << shared;

    // This process prepared the root before its first connection (unless FIREBIRD was set
    // before it started), and its children find it there.
    const auto& setup = db::prepareEmbeddedEngine();
    if (setup.root.empty())
        GTEST_SKIP() << setup.note;
    const char* root = std::getenv("FIREBIRD");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(fs::path(root), setup.root);
    EXPECT_EQ(slurpFile(setup.root / "firebird.conf").find("ServerMode = SuperClassic\n") !=
                  std::string::npos,
              true);
    EXPECT_TRUE(fs::is_regular_file(setup.root / "intl" / "libfbintl.so"));
}

} // namespace
} // namespace tcerj::test
