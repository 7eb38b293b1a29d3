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

} // namespace
} // namespace tcerj::test
