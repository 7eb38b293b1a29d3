// `tcerj tabela` run as the user runs it, output compared byte for byte.
#include "cli_run_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tcerj::test::CliRun;
using tcerj::test::runTcerj;

// `tcerj tabela` with the arguments given.
CliRun tabela(std::vector<std::string> args) {
    // Puts the subcommand in front, so callers pass only what follows it. The vector is taken by
    // value, so the caller's list is left as it was.
    args.insert(args.begin(), "tabela");
    return runTcerj(args);
}

// Path of a fixture in the packets folder under TCERJ_TEST_DATA_DIR. That macro must be defined
// when the test is compiled.
std::string packet(const char* name) {
    return (fs::path(TCERJ_TEST_DATA_DIR) / "packets" / name).string();
}

// Each column is padded to its widest cell, with two spaces between columns. VALOR is
// right-aligned, heading included: "-0,50" ends under "1234,50". The line break in OBS is shown as
// one space. A row stops after its last filled cell, so row 002 ends at its value.
const std::string kAligned = "CODIGO  DESCRICAO             VALOR  DATA        OBS\n"
                             "------  ------------------  -------  ----------  ---------------\n"
                             "001     Ação                1234,50  31/01/2018  linha 1 linha 2\n"
                             "002     Vírgula, e \"aspas\"    -0,50\n"
                             "003                                  31/12/1999  x\n";

// Both fixtures must give these exact bytes, so the text and binary forms have to decode to
// identical rows.
TEST(TabelaCommand, PrintsAnAlignedTableFromEitherForm) {
    // The binary twin carries an .XML name: the form is told by the content.
    for (const char* name : {"listagem.xml", "listagem_binaria.XML"}) {
        const auto r = tabela({packet(name)});
        EXPECT_EQ(r.exitCode, 0) << name << r.err;
        EXPECT_EQ(r.out, kAligned) << name;
        EXPECT_EQ(r.err, "") << name;
    }
}

// Rows end in CR LF and empty trailing cells stay as empty fields, unlike in the table. A cell
// with a comma, a quote or a line break is quoted, with inner quotes doubled. The OBS break stays
// CR LF inside its quotes, and every decimal value is quoted because of its comma.
TEST(TabelaCommand, PrintsCsv) {
    const auto r = tabela({packet("listagem.xml"), "--csv"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "CODIGO,DESCRICAO,VALOR,DATA,OBS\r\n"
                     "001,Ação,\"1234,50\",31/01/2018,\"linha 1\r\nlinha 2\"\r\n"
                     "002,\"Vírgula, e \"\"aspas\"\"\",\"-0,50\",,\r\n"
                     "003,,,31/12/1999,x\r\n");
}

TEST(TabelaCommand, DamagedOrMissingFileIsAnErrorNamingIt) {
    const auto damaged = tabela({packet("danificado.xml")});
    EXPECT_EQ(damaged.exitCode, 2);
    EXPECT_EQ(damaged.out, "");
    // rfind at position 0 tests that the text starts with this prefix. The full path of the
    // damaged fixture depends on the data directory, so only its start and its file name are
    // checked.
    EXPECT_EQ(damaged.err.rfind("Erro: O arquivo \"", 0), 0u) << damaged.err;
    EXPECT_NE(damaged.err.find("danificado.xml\" não é um pacote de dados válido"),
              std::string::npos)
        << damaged.err;

    const auto missing = tabela({"/nao/existe/FONTE_RECURSO_RJ_2013.XML"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err,
              "Erro: O arquivo \"/nao/existe/FONTE_RECURSO_RJ_2013.XML\" não existe.\n");
}

// No file and an unknown option both exit 2. Help exits 0 and prints to standard output, not to
// the error stream.
TEST(TabelaCommand, AMalformedCommandLineExitsTwo) {
    const auto noFile = tabela({});
    EXPECT_EQ(noFile.exitCode, 2) << noFile.err;
    EXPECT_EQ(noFile.out, "");
    EXPECT_NE(noFile.err.find("arquivo"), std::string::npos) << noFile.err;

    const auto unknown = tabela({packet("listagem.xml"), "--desconhecida"});
    EXPECT_EQ(unknown.exitCode, 2) << unknown.err;
    EXPECT_NE(unknown.err.find("--desconhecida"), std::string::npos) << unknown.err;

    const auto help = tabela({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("--csv"), std::string::npos) << help.out;
}

} // namespace
