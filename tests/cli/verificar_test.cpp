// `tcerj demo criar` then `tcerj verificar`, as a user sets up and checks an installation.
#include "cli_run_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

TEST(Verificar, ANewTrialInstallationPassesAndAMissingSiblingFails) {
    const fs::path dir =
        fs::temp_directory_path() / ("tcerj_verificar_" + std::to_string(std::random_device{}()));
    ASSERT_EQ(runTcerj({"demo", "criar", dir.string(), "--escala", "vazia"}).exitCode, 0);

    const CliRun ok = runTcerj({"verificar", "--pasta-programa", dir.string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    EXPECT_TRUE(contains(ok.out, "[OK]    DEFUPDATE8: defupdate8.exe versão 800183"));
    EXPECT_TRUE(contains(ok.out, "Todas as verificações passaram."));

    const CliRun again = runTcerj({"demo", "criar", dir.string(), "--escala", "vazia"});
    EXPECT_NE(again.exitCode, 0) << "an existing installation is never overwritten";

    fs::remove(dir / "ledger_pcasp.exe");
    const CliRun missing = runTcerj({"verificar", "--pasta-programa", dir.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.out, "O Arquivo Diario PCASP não foi encontrado."));

    fs::remove(dir / "ZEPH_8" / "ARQ2018" / "ZEPH2018.FDB");
    const CliRun noDatabase = runTcerj({"verificar", "--pasta-programa", dir.string()});
    EXPECT_EQ(noDatabase.exitCode, 1);
    EXPECT_TRUE(contains(noDatabase.out, "Base de Dados do sistema não encontrada !!!"));
    fs::remove_all(dir);
}

TEST(Verificar, AFolderThatIsNoInstallationIsInvalidInput) {
    const fs::path dir =
        fs::temp_directory_path() / ("tcerj_verificar_" + std::to_string(std::random_device{}()));
    const CliRun r = runTcerj({"verificar", "--pasta-programa", (dir / "nao-existe").string()});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, "Erro: ")) << r.err;
}

// Whatever the subcommand, a user error or a malformed command line exits 2; help exits 0.
TEST(CommandLine, InvalidInputExitsTwoInEverySubcommand) {
    const fs::path dir =
        fs::temp_directory_path() / ("tcerj_demo_" + std::to_string(std::random_device{}()));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, "subcommand"},
        {{"desconhecido"}, "subcommand"},
        {{"demo"}, "subcommand"},
        {{"demo", "criar"}, "pasta"},
        {{"demo", "criar", dir.string(), "--ano", "dois"}, "--ano"},
        {{"demo", "criar", dir.string(), "--escala", "enorme"}, "Erro: Escala inválida: enorme"},
        {{"demo", "criar", dir.string(), "--ano", "1999"}, "Erro: Ano inválido: 1999"},
        {{"verificar", "--desconhecida"}, "--desconhecida"},
    };
    for (const auto& c : cases) {
        const CliRun r = runTcerj(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message << "\n" << r.out << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << c.message << "\n" << r.err;
    }
    EXPECT_FALSE(fs::exists(dir));
    for (const std::vector<std::string>& help :
         {std::vector<std::string>{"--help"}, {"demo", "criar", "--help"}, {"verificar", "-h"}}) {
        const CliRun r = runTcerj(help);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, "Usage:")) << r.out;
    }
}

} // namespace
} // namespace tcerj::test
