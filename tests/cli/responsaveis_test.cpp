// `tcerj responsaveis` on a demo installation: the list with the annexes each person signs,
// a search, and the one-off import of ZEPH.INI's [TCERJ] section.
#include "cli_run_support.h"
#include "common/ini_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// The whole flow runs in one test on one installation in a temporary folder: list, search, import,
// and then a second import.
TEST(ResponsaveisCommand, ListsSearchesAndImportsTheConfigurationSectionOnce) {
    const fs::path folder = fs::temp_directory_path() /
                            ("tcerj_responsaveis_" + std::to_string(std::random_device{}()));
    const CliRun created = runTcerj({"demo", "criar", folder.string(), "--escala", "teste"});
    ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
    // Adds --pasta-programa at the end of every call, so all the commands use this installation.
    const auto run = [&](std::vector<std::string> args) {
        args.push_back("--pasta-programa");
        args.push_back(folder.string());
        return runTcerj(args);
    };

    const CliRun listed = run({"responsaveis", "listar"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(contains(listed.out, "Aplica-se aos Anexos 2,5,6 e IX")) << listed.out;
    EXPECT_TRUE(contains(listed.out, " Registros encontrados.")) << listed.out;
    // Searching for text that holds a quote and a comment marker must return exit 0 and only the
    // CSV header, with no rows.
    const CliRun none = run({"responsaveis", "listar", "--pesquisa", "' OR 1=1 --", "--csv"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "EMP.,COD.,NOME,TIPO RELAT.,TIPO RESP.,CARGO,MATRÍCULA,ANEXOS\r\n");

    {
        IniFile ini = IniFile::load(folder / "ZEPH.INI");
        ini.setValue("TCERJ", "CONT_RESP", "SIGNATÁRIA DO INI");
        ini.setValue("TCERJ", "CONT_CARGO", "CONTADORA");
        ini.save();
    }
    const CliRun imported = run({"responsaveis", "importar"});
    ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
    EXPECT_TRUE(contains(imported.out, "Da seção [TCERJ] do ZEPH.INI: 1 responsável(is)."))
        << imported.out;
    // The import removes the whole [TCERJ] section from ZEPH.INI after taking the person from it.
    EXPECT_FALSE(IniFile::load(folder / "ZEPH.INI").hasSection("TCERJ"));
    const CliRun found = run({"responsaveis", "listar", "--pesquisa", "signatária", "--csv"});
    EXPECT_TRUE(contains(found.out, "SIGNATÁRIA DO INI,ELABORADO,CONTADOR,CONTADORA")) << found.out;
    // With the section gone, a second import finds nothing and reports 0.
    const CliRun again = run({"responsaveis", "importar"});
    EXPECT_TRUE(contains(again.out, "Da seção [TCERJ] do ZEPH.INI: 0 responsável(is)."));

    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace tcerj::test
