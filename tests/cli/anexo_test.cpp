// `tcerj anexo` on a small trial installation: the list of annexes, the exit codes, the
// signature gate and the printed PDF and CSV of the reconciliation annexes.
#include "app/session.h"
#include "app/signatures.h"
#include "cli_run_support.h"
#include "tests/gui/report_pdf_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// A trial installation created once per suite with demo criar at the teste scale; every test runs
// anexo against it, and a failed creation stops the setup with its output.
class AnexoCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder is a heap-allocated static so it lasts across all tests of the suite, and
        // TearDownTestSuite deletes it once after them.
        folder_ = new ReportTempFolder();
        const CliRun created =
            runTcerj({"demo", "criar", (folder_->path() / "inst").string(), "--escala", "teste"});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static fs::path installation() { return folder_->path() / "inst"; }
    static fs::path output(const std::string& name) { return folder_->path() / name; }
    // Puts the anexo subcommand first and --pasta-programa last, so each test passes only its own
    // options.
    static CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "anexo");
        args.push_back("--pasta-programa");
        args.push_back(installation().string());
        return runTcerj(args);
    }
    static ReportTempFolder* folder_;
};

ReportTempFolder* AnexoCommand::folder_ = nullptr;

// Checks the headings of the two reconciliation annexes, then one row of each kind: a document
// opened, listed only, calculated, and calculated but not yet available.
TEST_F(AnexoCommand, ListsTheAnnexesBuilt) {
    const CliRun r = run({"listar"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "MODELO 6 (Deliberação TCE-RJ Nº 200/96): Conciliação Bancária"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "MODELO 25 (Deliberação TCE-RJ Nº 277/17): CONCILIAÇÃO BANCÁRIA"))
        << r.out;
    // Both lists of the annex window, with what each row does.
    EXPECT_TRUE(contains(r.out, "  MODELO 4 - Demonstrativos das Responsabilidades não "
                                "Regularizadas: abre o documento Modelo.04.doc"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "  MODELO 25 - QUADRO I - DÉBITOS: só listado")) << r.out;
    // The trailing newline makes sure this calculated row has no "not yet available" suffix after
    // it.
    EXPECT_TRUE(contains(r.out, "  MODELO 6 - Conciliação Bancária: relatório calculado\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "  MODELO 2 - Demonstrativos dos Adiantamentos Concedidos: "
                                "relatório calculado (ainda não disponível)"))
        << r.out;
}

// Exit code 0 is written and 1 is a run that finds no account. Code 2 covers invalid options and
// the signature gate, which --sem-assinaturas skips.
TEST_F(AnexoCommand, ExitCodes) {
    const std::string pdf = output("saida.pdf").string();
    const std::vector<std::string> period = {"--inicio",   "01/01/2018", "--fim",
                                             "31/03/2018", "--saida",    pdf};
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Giving neither --conta nor --todas-contas, or both of them, gives the same message.
    const std::vector<Case> cases = {
        {{"6", "--entidade", "1", "--todas-contas"}, 2, "não tem assinaturas definidas"},
        {{"6", "--entidade", "1", "--todas-contas", "--sem-assinaturas"}, 0, "Gravado"},
        {{"25", "--entidade", "0", "--todas-contas", "--sem-assinaturas"},
         1,
         "Nenhuma Conta Encontrada para Essa Entidade!"},
        {{"7", "--entidade", "1", "--todas-contas"}, 2, "Modelo não disponível: 7"},
        {{"6", "--entidade", "1"}, 2, "Conta precisa ser Informada"},
        {{"6", "--entidade", "1", "--conta", "101", "--todas-contas"},
         2,
         "Conta precisa ser Informada"},
        {{"6", "--entidade", "x", "--todas-contas"}, 2, "Entidade inválida: x"},
        {{"6", "--entidade", "1", "--todas-contas", "--formato", "doc"}, 2, "Formato inválido"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        args.insert(args.end(), period.begin(), period.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << r.out << r.err;
        EXPECT_TRUE(contains(r.out + r.err, c.says)) << r.out << r.err;
    }
    // A malformed date is a message, whichever date it is.
    for (const auto& [option, date, says] :
         {std::tuple{"--inicio", "31/02/2018", "Data inicial inválida: 31/02/2018"},
          std::tuple{"--fim", "2018-03-31", "Data final inválida: 2018-03-31"},
          std::tuple{"--fim", "31/03/18'", "Data final inválida"}}) {
        std::vector<std::string> args = {"6", "--entidade", "1", "--todas-contas",
                                         "--sem-assinaturas"};
        args.insert(args.end(), period.begin(), period.end());
        // Replaces only the value that follows the chosen option, so every other argument stays
        // valid and only that date can fail.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == option)
                args[i + 1] = date;
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_TRUE(contains(r.err, says)) << r.err;
    }
}

TEST_F(AnexoCommand, PrintsWithTheEntitysSignaturesAndTheAccountsOwnEntity) {
    {
        // The record as the signature dialog saves it; the session is closed before the
        // command opens the same embedded database.
        const Session session = Session::open(ZephIni(installation()));
        // Entity 1 gets signatures in the left and centre blocks, while the right block is hidden.
        SignatureRecord record;
        record.entity = "1";
        record.blocks[Left] = {true, "JOAO DOS CHEQUES", "TESOUREIRO", "111.444.777-35", 0};
        record.blocks[Centre] = {true, "MARIA DA CONTABILIDADE", "CONTADORA", "222.333.444-05", 0};
        record.blocks[Right] = {false, "", "", "", 0};
        saveSignature(session.dataFolder(), record);
    }
    // Account 101 is entity 1's: chosen under the consolidated entity, it prints as entity 1's.
    const fs::path pdf = output("modelo25.pdf");
    // The consolidated entity 0 is chosen with account 101, which belongs to entity 1, so entity
    // 1's signatures must appear in the PDF.
    const CliRun r = run({"25", "--entidade", "0", "--conta", "101", "--inicio", "01/01/2018",
                          "--fim", "31/03/2018", "--saida", pdf.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const std::string text = squeezed(pages[0]);
    for (const char* part :
         {"PREFEITURA MUNICIPAL DE VALE SERRANO", "Página 1 de 1", "Exercício: 2018",
          "MODELO 25 - CONCILIAÇÃO BANCÁRIA", "Mês: Março de 2018", "31 de março de 2018.",
          "Responsável pela Tesouraria", "JOAO DOS CHEQUES", "Responsável pelo Setor Contábil",
          "MARIA DA CONTABILIDADE", "Modelo 25 da Deliberação TCE-RJ nº 277/17"})
        EXPECT_TRUE(contains(text, part)) << part << "\n" << text;

    // The CSV has the same figures as the PDF.
    const fs::path csv = output("modelo25.csv");
    // The CSV run names entity 1 directly, for the same account and period as the PDF.
    const CliRun c = run({"25", "--entidade", "1", "--conta", "101", "--inicio", "01/01/2018",
                          "--fim", "31/03/2018", "--saida", csv.string(), "--formato", "csv"});
    ASSERT_EQ(c.exitCode, 0) << c.out << c.err;
    const std::string lines = slurpFile(csv);
    // The header ends in CRLF, and the first data row belongs to account 101.
    EXPECT_TRUE(lines.starts_with("CONTA,LINHA,LISTA,DATA,NUMERO,DESCRICAO,VALOR\r\n101,Conta,"))
        << lines;
    const auto at = lines.find("Saldo ajustado correspondente ao registro contábil (A + B - C),\"");
    ASSERT_NE(at, std::string::npos) << lines;
    const std::string book = lines.substr(at + 64, lines.find('"', at + 64) - at - 64);
    // The adjusted book balance read from the CSV must appear in the PDF page, so both formats
    // carry the same figure.
    EXPECT_TRUE(contains(text, book)) << book << "\n" << text;
}

} // namespace
} // namespace tcerj::test
