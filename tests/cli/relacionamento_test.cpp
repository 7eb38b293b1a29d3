// `tcerj relacionamento` on a trial installation: the pending codes, the automatic
// relationship, the installation's exchange file, export and import with rows that cannot
// be written, and a missing court chart.
#include "app/session.h"
#include "cli_run_support.h"
#include "relations/chart_exchange.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// The fixture creates a trial installation with the "teste" scale in a temporary folder named with
// a random number. TearDown passes an error_code so that a failed removal does not throw.
class RelacionamentoCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tcerj_relacionamento_" + std::to_string(std::random_device{}()));
        const CliRun created = runTcerj({"demo", "criar", folder_.string(), "--escala", "teste"});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // "relacionamento" goes in front, and --pasta-programa goes at index 2, right after the
    // subcommand. For example, {"importar", f} becomes {"relacionamento", "importar",
    // "--pasta-programa", folder, f}. The args must therefore hold at least the subcommand.
    CliRun relacionamento(std::vector<std::string> args) const {
        args.insert(args.begin(), "relacionamento");
        args.insert(args.begin() + 2, {"--pasta-programa", folder_.string()});
        return runTcerj(args);
    }
    // Opens a Session directly on the installation's ZephIni, with a lookup that returns an empty
    // optional for every key, so the test can reach the data and definition folders.
    Session openSession() const {
        return Session::open(
            ZephIni(folder_, [](std::string_view) { return std::optional<std::string>(); }));
    }

    fs::path folder_;
};

// Every pending code of the trial installation: its accounts, and a source, units and
// entities that only their own windows settle.
const char* const kPendingTable =
    "TIPO     CODIGO     DESCRICAO                                        PROBLEMA\n"
    "-------  ---------  -----------------------------------------------  "
    "---------------------------------------------------\n"
    "CONTA    113510100  DEPÓSITOS JUDICIAIS                              SEM CÓDIGO DO TCE\n"
    "CONTA    113510200  DEPÓSITOS RECURSAIS                              SEM CÓDIGO DO TCE\n"
    "CONTA    113810300  ADIANTAMENTOS DE DIÁRIAS                         CÓDIGO INEXISTENTE NO "
    "PLANO DO TCE: 1.1.3.8.1.03.00\n"
    "CONTA    113810400  ADIANTAMENTO DE DÉCIMO TERCEIRO SALÁRIO          SEM CÓDIGO DO TCE\n"
    "CONTA    114110100  APLICAÇÕES TEMPORÁRIAS EM TÍTULOS E VALORES      SEM CÓDIGO DO TCE\n"
    "CONTA    123110200  EQUIPAMENTOS DE PROCESSAMENTO DE DADOS           CÓDIGO SINTÉTICO NO "
    "PLANO DO TCE: 1.2.3.1.1.00.00\n"
    "CONTA    218810200  CONSIGNAÇÕES - IMPOSTO DE RENDA RETIDO NA FONTE  SEM CÓDIGO DO TCE\n"
    "FONTE    0300       ROYALTIES DO PETRÓLEO                            SEM CÓDIGO DO TCE\n"
    "UNIDADE  020102     UNIDADE 020102 - FUNDO                           SEM CÓDIGO DO TCE\n"
    "UNIDADE  020202     UNIDADE 020202 - FUNDO                           SEM CÓDIGO DO TCE\n"
    "UNIDADE  022102     UNIDADE 022102 - FUNDO                           SEM CÓDIGO DO TCE\n"
    "UNIDADE  022202     UNIDADE 022202 - FUNDO                           SEM CÓDIGO DO TCE\n"
    "12 pendências.\n";

// The CSV lines of the pending accounts only.
std::string pendingAccounts(const std::string& csv) {
    std::string out;
    std::size_t start = 0;
    // The loop walks the text one line at a time. `end` lands just past the '\n', or at the end of
    // the text when the last line has no newline, so each kept line keeps its own terminator.
    while (start < csv.size()) {
        std::size_t end = csv.find('\n', start);
        end = end == std::string::npos ? csv.size() : end + 1;
        // Only lines that begin with "CONTA," are kept. FONTE and UNIDADE lines, and any other
        // line, are dropped. For example, "CONTA,1,...\r\nFONTE,0300,...\r\n" yields just the
        // first line, including its "\r\n".
        if (csv.compare(start, 6, "CONTA,") == 0)
            out += csv.substr(start, end - start);
        start = end;
    }
    return out;
}

// The steps run in order on one installation. Pending codes exit 1, a simulation changes nothing,
// the real automatic run settles five accounts, and the installation's exchange file settles the
// other two. The source and units stay pending afterwards, so the last pending check still exits
// 1.
TEST_F(RelacionamentoCommand, TheAutomaticRelationshipAndTheInstallationsFileSettleEverything) {
    const CliRun before = relacionamento({"pendencias"});
    EXPECT_EQ(before.exitCode, 1) << before.err;
    EXPECT_EQ(before.out, kPendingTable);

    // The same list of changes is printed by both the simulated and the real run. Only the closing
    // sentence differs between them.
    const char* const changes = "113510100: (vazio) -> 1.1.3.5.1.00.00\n"
                                "113510200: (vazio) -> 1.1.3.5.1.00.00\n"
                                "114110100: (vazio) -> 1.1.4.1.1.01.00\n"
                                "123110200: 1.2.3.1.1.00.00 -> 1.2.3.1.1.02.00\n"
                                "218810200: (vazio) -> 2.1.8.8.1.02.00\n"
                                "2 contas analíticas sem correspondência única: relacione "
                                "manualmente.\n";
    const CliRun simulated = relacionamento({"automatico", "--simular"});
    EXPECT_EQ(simulated.exitCode, 1) << simulated.err;
    EXPECT_EQ(simulated.out, std::string(changes) + "5 contas seriam correlacionadas "
                                                    "(simulação: nada foi gravado).\n");
    // Showing the same pending table after the simulation is what proves that --simular wrote
    // nothing.
    EXPECT_EQ(relacionamento({"pendencias"}).out, kPendingTable);

    const CliRun automatic = relacionamento({"automatico"});
    EXPECT_EQ(automatic.exitCode, 0) << automatic.err;
    EXPECT_EQ(automatic.out, std::string(changes) +
                                 "Correlação Efetuada com Sucesso: 5 contas correlacionadas.\n");
    // The CSV output ends its lines with "\r\n". After the automatic run, only 113810300 and
    // 113810400 remain among the accounts.
    const CliRun left = relacionamento({"pendencias", "--csv"});
    EXPECT_EQ(left.exitCode, 1);
    EXPECT_EQ(pendingAccounts(left.out),
              "CONTA,113810300,ADIANTAMENTOS DE DIÁRIAS,CÓDIGO INEXISTENTE NO PLANO DO "
              "TCE: 1.1.3.8.1.03.00\r\n"
              "CONTA,113810400,ADIANTAMENTO DE DÉCIMO TERCEIRO SALÁRIO,SEM CÓDIGO DO "
              "TCE\r\n");

    // The installation's own RELACIONAMENTO_PLANO_DEMO.XML holds exactly the two rows that the
    // automatic run could not settle.
    const CliRun imported =
        relacionamento({"importar", (folder_ / "RELACIONAMENTO_PLANO_DEMO.XML").string()});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "2 de 2 linhas do arquivo aplicadas.\n2 linhas gravadas.\n");

    const CliRun after = relacionamento({"pendencias", "--csv"});
    EXPECT_EQ(after.exitCode, 1) << "the source, units and entities are still pending";
    EXPECT_EQ(pendingAccounts(after.out), "");
    // Once no account is pending, the automatic run exits 0. It still reports the two analytic
    // accounts without a unique match.
    const CliRun nothing = relacionamento({"automatico"});
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.out, "2 contas analíticas sem correspondência única: relacione "
                           "manualmente.\nNenhuma conta a correlacionar.\n");
}

// Exporting first checks that every exported row carries a court code. The import then mixes one
// valid row with three rows refused for different reasons.
TEST_F(RelacionamentoCommand, ImportWritesOnlyValidCodesAndNamesEveryRowLeftOut) {
    const fs::path exported = folder_ / "exportado.xml";
    const CliRun exportRun = relacionamento({"exportar", exported.string()});
    EXPECT_EQ(exportRun.exitCode, 0) << exportRun.err;
    const auto rows = relations::readExchangeFile(exported);
    // The count in the export message is checked against the rows read back from the written file.
    EXPECT_EQ(exportRun.out, "Arquivo: " + exported.string() + "\nSalvo com Sucesso! " +
                                 std::to_string(rows.size()) + " contas relacionadas.\n");
    for (const auto& row : rows)
        EXPECT_FALSE(row.sigfis.empty()) << row.balco;

    const fs::path file = folder_ / "troca.xml";
    // The four pairs cover a good code, a code missing from the court chart, a synthetic account,
    // and a local account that does not exist.
    relations::writeExchangeFile(file, {{"113510100", "1.1.3.5.1.00.00"},   // written
                                        {"113810400", "9.9.9"},             // not in the chart
                                        {"113810000", "1.1.3.8.1.00.00"},   // a synthetic account
                                        {"999999999", "1.1.1.1.1.01.00"}}); // no such account
    const CliRun imported = relacionamento({"importar", file.string()});
    // Exit 1 means some rows were left out. Two of the four rows are applied, one is written and
    // one is refused for its code, and every row left out is named with its reason.
    EXPECT_EQ(imported.exitCode, 1) << imported.err;
    EXPECT_EQ(imported.out,
              "2 de 4 linhas do arquivo aplicadas.\n"
              "1 linha gravada. 1 linha não gravada: código inválido.\n"
              "  113810400: código 9.9.9 inexistente no plano de contas do TCE\n"
              "  113810000: código 1.1.3.8.1.00.00 recusado (conta sintética ou código maior "
              "que o campo)\n"
              "  999999999: conta inexistente no plano de contas local\n");
    // The written account leaves the pending list, while the refused one stays pending.
    const CliRun left = relacionamento({"pendencias", "--csv"});
    EXPECT_EQ(left.out.find("113510100"), std::string::npos);
    EXPECT_NE(left.out.find("113810400,ADIANTAMENTO DE DÉCIMO TERCEIRO SALÁRIO,SEM CÓDIGO"),
              std::string::npos);

    const CliRun missing = relacionamento({"importar", (folder_ / "nao-existe.xml").string()});
    // A missing import file is a hard error: exit 2, with the exact message on stderr.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err,
              "Erro: Arquivo não encontrado: " + (folder_ / "nao-existe.xml").string() + "\n");
}

// The court chart is removed from both the data folder and the definitions folder, and then every
// subcommand must fail the same way.
TEST_F(RelacionamentoCommand, WithoutTheCourtChartEachCommandSaysSoAndExitsTwo) {
    fs::path chart;
    {
        // The session lives only inside this block, so it is closed before any command runs.
        const Session session = openSession();
        chart = session.dataFolder() / "PLANO_CONTAS_RJ.XML";
        fs::remove(chart);
        fs::remove(session.definitionsFolder() / "PLANO_CONTAS_RJ_2013.XML");
    }
    // For each of the four subcommands, the exit code must be 2, stdout must be empty, and stderr
    // must contain the message naming the chart path in the data folder.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pendencias"},
          {"automatico"},
          {"exportar", "x.xml"},
          {"importar", (folder_ / "RELACIONAMENTO_PLANO_DEMO.XML").string()}}) {
        const CliRun r = relacionamento(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_NE(r.err.find("Erro: Plano de Contas do TCE não encontrado.\n"
                             "    Necessário Importa-lo novamente ou digita-lo manualmente!\n"
                             "    Arquivo procurado: " +
                             chart.string() + "\n"),
                  std::string::npos)
            << args[0] << ": " << r.err;
    }
}

} // namespace
} // namespace tcerj::test
