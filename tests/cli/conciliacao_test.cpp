// `tcerj conciliacao` and `tcerj regularizacao` on the demo installation, whose registers the
// demo command made with the same generation; and the court's file of a generated month.
#include "cli_run_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// SetUpTestSuite makes the demo installation once, and every test in the suite shares it. Whatever
// one test generates or deletes, such as entity 2's month 10, stays in place for the tests that
// run after it.
class ConciliacaoCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The random suffix keeps separate runs from sharing a folder in the temp directory.
        // folder_ is a heap pointer so that the static can be set here and deleted in
        // TearDownTestSuite.
        folder_ = new fs::path(fs::temp_directory_path() /
                               ("tcerj_conciliacao_" + std::to_string(std::random_device{}())));
        const CliRun created = runTcerj({"demo", "criar", folder_->string()});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
        // The demo must report that it generated the conciliação and regularização registers,
        // because the locked-month and listing cases below depend on them.
        ASSERT_TRUE(contains(created.out, "Gerando a conciliação e a regularização"));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The error_code overload keeps the cleanup from throwing if the folder is already gone or
        // partly removed.
        fs::remove_all(*folder_, ec);
        delete folder_;
        folder_ = nullptr;
    }
    // Appends --pasta-programa so each command runs against the suite's installation. args is
    // taken by value, so the caller's list is left unchanged.
    static CliRun run(std::vector<std::string> args) {
        args.push_back("--pasta-programa");
        args.push_back(folder_->string());
        return runTcerj(args);
    }
    static fs::path* folder_;
};

fs::path* ConciliacaoCommand::folder_ = nullptr;

// Splits text into lines and drops a trailing CR from each, so CR LF and LF files give the same
// strings. For example, "ab\r\ncd" gives {"ab", "cd"}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return out;
}

TEST_F(ConciliacaoCommand, TheDemoMonthsFileCarriesEachSequenceOnce) {
    const fs::path output = *folder_ / "saida";
    fs::create_directories(output);
    const CliRun generated =
        run({"gerar", "--mes", "03", "--entidade", "1", "--unidade", "1511", "--saida",
             output.string(), "--responsavel", "MARIA DA SILVA", "--cpf", "11144477735",
             "--arquivos", "Concilia.txt,Regulariza.txt"});
    // Exit codes 0 and 1 both pass, since this test checks the written file rather than the log.
    EXPECT_LE(generated.exitCode, 1) << generated.out << generated.err;
    const auto file = lines(slurpFile(output / "MENSAL (03 - Março)" / "Concilia.txt"));
    ASSERT_GT(file.size(), 10u);
    std::set<std::string> sequences;
    std::set<std::string> kinds;
    for (const auto& line : file) {
        // Every record is 212 characters long. Offset 49 holds one character for the record kind,
        // offset 174 holds eight characters for the sequence number, and offset 4 holds four
        // characters for the unit code.
        ASSERT_EQ(line.size(), 212u);
        kinds.insert(line.substr(49, 1));
        // Kind-3 records skip both the uniqueness check and the unit check below.
        if (line.substr(49, 1) == "3")
            continue; // balances have no origin record and no number
        // std::set::insert returns false in .second for a repeated sequence, so a duplicated
        // number fails here and prints the offending line.
        EXPECT_TRUE(sequences.insert(line.substr(174, 8)).second) << line;
        EXPECT_EQ(line.substr(4, 4), "1511");
    }
    // All five kinds, "1" to "5", must each appear at least once in the month's file.
    EXPECT_EQ(kinds, (std::set<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(fs::exists(output / "MENSAL (03 - Março)" / "Regulariza.txt"));
}

TEST_F(ConciliacaoCommand, ExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Each case pairs the arguments with the expected exit code and a text that must appear in
    // stdout and stderr taken together.
    const Case cases[] = {
        // March is locked in the demo's ledgers and already generated.
        {{"conciliacao", "gerar", "--entidade", "1", "--mes", "03"},
         2,
         "Procedimento Bloqueado: Mês já fechado ou enviado ao TCE!!!"},
        {{"conciliacao", "excluir", "--entidade", "0", "--mes", "03"},
         2,
         "Entidade 3 - FUNDO MUNICIPAL DE SAÚDE DE VALE SERRANO: o mês 03 está travado"},
        {{"conciliacao", "gerar", "--entidade", "2", "--mes", "08", "--somente-relacionadas"},
         0,
         "Dados da Conciliação Gerados com Sucesso!"},
        {{"regularizacao", "gerar", "--entidade", "0", "--mes", "09"},
         0,
         "Dados da Regularização Gerados com Sucesso!"},
        {{"conciliacao", "excluir", "--entidade", "2", "--mes", "10"},
         0,
         "Sequencial dos Registros de Eliminados com Sucesso!"},
        {{"conciliacao", "listar", "--entidade", "2", "--mes", "10"},
         0,
         "0 registros de conciliação, 0 de regularização."},
        {{"conciliacao", "gerar", "--entidade", "1", "--mes", "13"}, 2, "Mês inválido: 13"},
        {{"conciliacao", "gerar", "--entidade", "um", "--mes", "01"}, 2, "Entidade inválida"},
        {{"conciliacao", "gerar", "--mes", "01"}, 2, "--entidade"},
        {{"conciliacao", "gerar", "--entidade", "77", "--mes", "01"},
         2,
         "Entidade 77 não cadastrada."},
        {{"regularizacao", "excluir", "--entidade", "1", "--mes", "01"}, 2, ""},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        // c.args[1] is the subcommand (gerar, excluir or listar), printed so a failing case can be
        // told apart from the others.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << r.out << r.err;
        EXPECT_TRUE(contains(r.out + r.err, c.says)) << r.out << r.err;
    }
    // The CSV listing must start with its header. Some later line, after a CR LF, must begin with
    // REGULARIZACAO in the first column.
    const CliRun csv = run({"conciliacao", "listar", "--entidade", "1", "--mes", "02", "--csv"});
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_TRUE(csv.out.starts_with("TABELA,SEQUENCIAL,ORIGEM,REG_ORIGEM,EMPRESA,DATA,CONTA,TIPO,"))
        << csv.out.substr(0, 200);
    EXPECT_TRUE(contains(csv.out, "\r\nREGULARIZACAO,"));
    // Help is asked without --pasta-programa, so it runs with no installation at all.
    const CliRun help = runTcerj({"conciliacao", "gerar", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(contains(help.out, "Nada é perguntado no terminal")) << help.out;
}

} // namespace
} // namespace tcerj::test

namespace tcerj::test {
namespace {

// The demo installation comes with the demo entity's signatures: its bank reconciliation
// annex prints with them, with no --sem-assinaturas.
TEST_F(ConciliacaoCommand, TheDemoEntitysAnnexPrintsWithItsSignatures) {
    // The PDF is written inside the suite folder, so TearDownTestSuite removes it along with
    // everything else.
    const std::filesystem::path pdf = *folder_ / "modelo6.pdf";
    const CliRun printed = run({"anexo", "6", "--entidade", "1", "--inicio", "01/03/2018", "--fim",
                                "31/03/2018", "--todas-contas", "--saida", pdf.string()});
    EXPECT_EQ(printed.exitCode, 0) << printed.out << printed.err;
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

} // namespace
} // namespace tcerj::test
