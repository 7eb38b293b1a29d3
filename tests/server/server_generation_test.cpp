// A month generated through the database server gives exactly what the embedded database
// gives: the same files byte for byte (with the manifest), the same LOG_ERROS.XML and the same
// terminal output. Both runs are `tcerj gerar` as the user runs it, on one trial installation
// whose ZEPH.INI is switched from local to server mode between them.
#include "cli_run_support.h"
#include "tests/support/firebird_server.h"
#include "tests/support/server_installation.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const serverEnvironment =
    ::testing::AddGlobalTestEnvironment(new FirebirdServerEnvironment);

std::map<std::string, std::string> folderBytes(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = slurpFile(e.path());
    return files;
}

struct Generated {
    CliRun run;
    std::map<std::string, std::string> files;
    std::string log;
};

// Generates March into folder/saida, then moves the output and the log aside under name, so
// that the next run writes to the same paths (the terminal output names them).
Generated generateMarch(const ServerInstallation& inst, const std::string& name) {
    const fs::path output = inst.programFolder() / "saida";
    const fs::path log = inst.programFolder() / "LOG_ERROS.XML";
    fs::create_directories(output);
    Generated g;
    g.run = runTcerj({"gerar", "--pasta-programa", inst.programFolder().string(), "--mes", "03",
                      "--entidade", "1", "--unidade", "1511", "--saida", output.string(),
                      "--responsavel", "MARIA DA SILVA", "--cpf", "11144477735"});
    g.files = folderBytes(output);
    g.log = slurpFile(log);
    fs::rename(output, inst.programFolder() / name);
    fs::rename(log, inst.programFolder() / (name + ".LOG_ERROS.XML"));
    return g;
}

TEST(ServerMode, AMonthGeneratedThroughTheServerIsTheEmbeddedOneByteForByte) {
    TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER();
    TempFolder folder("tcerj-servidor-gerar-");
    const ServerInstallation inst = ServerInstallation::make(folder.path());

    inst.pointLocal();
    const Generated local = generateMarch(inst, "local");
    inst.pointAtServer();
    // The program's own session reaches the database through the server now.
    EXPECT_TRUE(inst.openSession().connection().database().starts_with(
        FirebirdTestServer::instance().connectionPrefix()));
    const Generated server = generateMarch(inst, "servidor");

    // The trial data has errors on purpose: the run ends with findings, not a failure.
    ASSERT_EQ(local.run.exitCode, 1) << local.run.out << local.run.err;
    EXPECT_EQ(server.run.exitCode, local.run.exitCode) << server.run.out << server.run.err;
    ASSERT_TRUE(local.files.contains("MENSAL (03 - Março)/Empenho.txt"));
    ASSERT_FALSE(local.log.empty());
    EXPECT_EQ(server.files, local.files);
    EXPECT_EQ(server.log, local.log);
    EXPECT_EQ(server.run.out, local.run.out);
    EXPECT_EQ(server.run.err, local.run.err);
}

} // namespace
} // namespace tcerj::test
