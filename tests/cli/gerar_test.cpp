// `tcerj gerar` run as the user runs it, on an empty trial installation made by
// `tcerj demo criar` (entity 1, ledger locked at the end of March 2018).
#include "app/session.h"
#include "cli_run_support.h"
#include "common/ini_file.h"
#include "sigfis/catalog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using tcerj::test::CliRun;
using tcerj::test::contains;

// Shorthand so each call reads like the command a user types.
CliRun tcerj(const std::vector<std::string>& args) {
    return tcerj::test::runTcerj(args);
}

// Each test gets a fresh empty demo installation in SetUp, removed in TearDown. Tests change its
// database and its TCERJPARAM.INI, so sharing one would let those changes leak between tests.
class GerarCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tcerj_gerar_inst_" + std::to_string(std::random_device{}()));
        // The empty scale leaves no reconciliation registers. That is why the first test expects
        // exactly the two sequence warnings.
        const CliRun created = tcerj({"demo", "criar", folder_.string(), "--escala", "vazia"});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
        {
            // The installation carries the court's tables; the session makes the working chart.
            const tcerj::Session tdm = openSession();
            ASSERT_TRUE(fs::exists(tdm.definitionsFolder() / "FONTE_RECURSO_RJ_2013.XML"));
            ASSERT_TRUE(fs::exists(tdm.dataFolder() / "PLANO_CONTAS_RJ.XML"));
        }
        output_ = folder_ / "saida";
        fs::create_directories(output_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Everything the form asks for, for month mm.
    std::vector<std::string> fullArgs(const std::string& mm) const {
        // Every field the single-entity form needs, for month mm. The tests append extra options
        // with with(), and "13" asks for every month up to the ledger lock.
        return {"gerar",
                "--pasta-programa",
                folder_.string(),
                "--mes",
                mm,
                "--entidade",
                "1",
                "--unidade",
                "1511",
                "--saida",
                output_.string(),
                "--responsavel",
                "MARIA DA SILVA",
                "--cpf",
                "11144477735"};
    }
    // Returns a copy of args with more appended; with(args, {}) gives args unchanged.
    static std::vector<std::string> with(std::vector<std::string> args,
                                         const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    tcerj::Session openSession() const {
        // The ZephIni callback answers every name with an empty optional.
        return tcerj::Session::open(
            tcerj::ZephIni(folder_, [](std::string_view) { return std::optional<std::string>(); }));
    }
    // Opens a session only to locate the data folder. The file itself exists only once a
    // generation has started.
    fs::path settingsFile() { return openSession().dataFolder() / "TCERJPARAM.INI"; }

    fs::path folder_;
    fs::path output_;
};

TEST_F(GerarCommand, GeneratesTheMonthAndRemembersTheSettings) {
    const CliRun r = tcerj(fullArgs("03"));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Operação Concluida com Sucesso!")) << r.out;
    EXPECT_TRUE(fs::is_directory(output_ / "MENSAL (03 - Março)"));
    // The empty installation has no reconciliation registers: the two warnings, nothing else.
    EXPECT_EQ(r.err, "Aviso: É necessário gerar as sequências de Conciliação.\n"
                     "    Menu Lateral Módulo Contas >> Conciliação e Regularização\n"
                     "Aviso: É necessário gerar as sequências de Regularização.\n"
                     "    Menu Lateral Módulo Contas >> Conciliação e Regularização\n");

    // A successful run stores its settings in the PCERJ section of TCERJPARAM.INI. The second half
    // of this test reads them back.
    const auto ini = tcerj::IniFile::load(settingsFile());
    EXPECT_EQ(ini.value("PCERJ", "NOME"), "MARIA DA SILVA");
    EXPECT_EQ(ini.value("PCERJ", "COMBOMES"), "2");
    EXPECT_EQ(ini.value("PCERJ", "COD_ENT"), "1");
    EXPECT_EQ(ini.value("PCERJ", "UNIDADE"), "1511");
    // The folder gets its final separator, as the form's folder button gives it.
    EXPECT_EQ(ini.value("PCERJ", "CAMINHO"), output_.string() + "/");
    EXPECT_EQ(ini.value("PCERJ", "RELACIONA"), "True");
    EXPECT_FALSE(ini.value("PCERJ", "NOME_ENT").empty());

    // A second run takes everything from the settings.
    fs::remove_all(output_ / "MENSAL (03 - Março)");
    const CliRun again = tcerj({"gerar", "--pasta-programa", folder_.string()});
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_TRUE(fs::is_directory(output_ / "MENSAL (03 - Março)"));
}

TEST_F(GerarCommand, EveryMonthRunsUpToTheLedgerLock) {
    // Month 13 means every month up to the lock. January to March are written, April is not, and
    // the summary names March as the last month.
    const CliRun r = tcerj(fullArgs("13"));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* m :
         {"MENSAL (01 - Janeiro)", "MENSAL (02 - Fevereiro)", "MENSAL (03 - Março)"})
        EXPECT_TRUE(fs::is_directory(output_ / m)) << m;
    EXPECT_FALSE(fs::exists(output_ / "MENSAL (04 - Abril)"));
    EXPECT_TRUE(contains(r.out, "Meses gerados até o mês finalizado: 03 - Março.")) << r.out;
}

TEST_F(GerarCommand, AMonthPastTheLedgerLockExitsThree) {
    // April lies past the end-of-March ledger lock, so the run exits 3 and writes no April folder.
    const CliRun r = tcerj(fullArgs("04"));
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "o Diário não está finalizado até o fim do mês 04 - Abril"))
        << r.out;
    EXPECT_FALSE(fs::exists(output_ / "MENSAL (04 - Abril)"));
}

TEST_F(GerarCommand, ErrorsInTheLogExitOneAndAreListedWithTheirSolutions) {
    {
        tcerj::Session tdm = openSession();
        auto& db = tdm.connection();
        db.execute("UPDATE CONPLA_TCE SET CODIGO_TCE = NULL");
        db.execute("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('T1', 'TESTE') "
                   "MATCHING (BALCO)");
        db.execute("INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DATAE, UG) "
                   "VALUES (900001, 'T1', '2018-02-10', 1)");
    }
    const CliRun r = tcerj(fullArgs("02"));
    // Logged errors give exit 1, with the warning on stderr and the error, its group and its
    // solution listed on stdout.
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, "Atenção: Plano de Contas não Parametrizado!")) << r.err;
    EXPECT_TRUE(contains(r.out, "  PLANO DE CONTAS\n    [VAZIO] Plano de Contas sem "
                                "Parametrização.\n       Solução: Necessário Parametrizar"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "Arquivos Gerados Com Erro!")) << r.out;

    // March has no ledger entries: clean.
    EXPECT_EQ(tcerj(fullArgs("03")).exitCode, 0);
    // Every month: February's errors still count.
    const CliRun all = tcerj(fullArgs("13"));
    EXPECT_EQ(all.exitCode, 1) << all.out;
    EXPECT_TRUE(contains(all.out, "MENSAL (02 - Fevereiro)")) << all.out;
}

// Reads the whole file as bytes so the two logs compare exactly. A file that cannot be opened
// reads as an empty string.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GerarCommand, ValidatingOnlyWritesTheLogAndNoFolder) {
    {
        // Errors in February, so that the log has rows to compare.
        tcerj::Session tdm = openSession();
        auto& db = tdm.connection();
        db.execute("UPDATE CONPLA_TCE SET CODIGO_TCE = NULL");
        db.execute("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('T1', 'TESTE') "
                   "MATCHING (BALCO)");
        db.execute("INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DATAE, UG) "
                   "VALUES (900001, 'T1', '2018-02-10', 1)");
    }
    const fs::path log = folder_ / "LOG_ERROS.XML";
    // For each month, a real generation runs first and its LOG_ERROS.XML is kept. Output and log
    // are then cleared, and --so-validar must give the same exit code, log bytes and stderr while
    // leaving the output folder empty.
    for (const char* mm : {"02", "03"}) {
        const CliRun generated = tcerj(fullArgs(mm));
        const std::string generatedLog = fileBytes(log);
        fs::remove_all(output_);
        fs::create_directories(output_);
        fs::remove(log);

        const CliRun validated = tcerj(with(fullArgs(mm), {"--so-validar"}));
        EXPECT_EQ(validated.exitCode, generated.exitCode) << mm << validated.out << validated.err;
        EXPECT_TRUE(fs::is_empty(output_)) << mm;
        EXPECT_EQ(fileBytes(log), generatedLog) << mm;
        EXPECT_EQ(validated.err, generated.err) << mm;
        EXPECT_TRUE(contains(validated.out, "Somente validação: nenhuma pasta nem arquivo será "
                                            "gravado."))
            << validated.out;
        EXPECT_TRUE(contains(validated.out, "não gravada (somente validação)")) << validated.out;
    }
    // March is clean; February's log has the plan's error.
    const CliRun clean = tcerj(with(fullArgs("03"), {"--so-validar"}));
    EXPECT_TRUE(contains(clean.out, "Validação Concluída sem Erros! Nenhum arquivo foi gravado."))
        << clean.out;
    const CliRun withErrors = tcerj(with(fullArgs("02"), {"--so-validar"}));
    EXPECT_EQ(withErrors.exitCode, 1);
    EXPECT_TRUE(contains(withErrors.out, "Validação Concluída com Erros!")) << withErrors.out;
    EXPECT_TRUE(fs::is_empty(output_));
}

// The general fields of the form, without the entity's.
std::vector<std::string> severalArgs(const fs::path& folder, const fs::path& output,
                                     const std::vector<std::string>& entities) {
    // The month, output folder, responsible person and CPF shared by all entities. The caller
    // appends the entity-selection options.
    std::vector<std::string> args = {
        "gerar",         "--pasta-programa", folder.string(),  "--mes", "03",         "--saida",
        output.string(), "--responsavel",    "MARIA DA SILVA", "--cpf", "11144477735"};
    args.insert(args.end(), entities.begin(), entities.end());
    return args;
}

// Entity 2 has a court code and one destination unit. Entity 3 has a code and two destination
// units, so --todas-entidades is refused with exit 2 before any folder is made, and the message
// names both codes.
TEST_F(GerarCommand, SeveralEntitiesEachGetTheirFolderAndLog) {
    {
        // Entity 2 has its court code and a single destination unit; 3 only its code and two.
        tcerj::Session tdm = openSession();
        auto& db = tdm.connection();
        db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TRAVADIARIO) "
                   "VALUES (2, 'CÂMARA MUNICIPAL', 1512, '2018-12-31')");
        db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TRAVADIARIO) "
                   "VALUES (3, 'FUNDO/SAÚDE', 1513, '2018-12-31')");
        db.execute("INSERT INTO DESTINO (COD, DESTI, EMPRESA) VALUES ('21', 'GABINETE', 2)");
        db.execute("INSERT INTO DESTINO (COD, DESTI, EMPRESA) VALUES ('31', 'SEDE', 3)");
        db.execute("INSERT INTO DESTINO (COD, DESTI, EMPRESA) VALUES ('32', 'POSTO', 3)");
    }
    // Entity 3 has two destination units: refused before anything, naming them.
    const CliRun refused = tcerj(severalArgs(folder_, output_, {"--todas-entidades"}));
    EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err, "Erro: A Entidade Contábil \"3\" tem mais de uma Unidade de "
                                      "Destino (31, 32): escolha uma com --destino 3=<código>."))
        << refused.err;
    EXPECT_TRUE(fs::is_empty(output_));

    const CliRun r =
        tcerj(severalArgs(folder_, output_, {"--entidades", "1,2,3", "--destino", "3=32"}));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // Each entity gets its own folder named "<number> - <name>", holding its month folder and its
    // own LOG_ERROS.XML. The slash in "FUNDO/SAÚDE" appears as a hyphen in the folder name.
    for (const char* entity :
         {"1 - PREFEITURA MUNICIPAL DE VALE SERRANO", "2 - CÂMARA MUNICIPAL", "3 - FUNDO-SAÚDE"}) {
        EXPECT_TRUE(fs::is_directory(output_ / entity / "MENSAL (03 - Março)")) << entity;
        EXPECT_TRUE(fs::exists(output_ / entity / "LOG_ERROS.XML")) << entity;
    }
    EXPECT_TRUE(contains(r.out, "Resumo por entidade:\n"
                                "Entidade  Nome                                  Unidade  Destino  "
                                "Resultado\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "       2  CÂMARA MUNICIPAL                      1512     21       "
                                "Gerada sem erros\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "       3  FUNDO/SAÚDE                           1513     32       "
                                "Gerada sem erros\n"))
        << r.out;
}

TEST_F(GerarCommand, SeveralEntitiesReportEveryProblemBeforeGenerating) {
    {
        tcerj::Session tdm = openSession();
        // Entity 2 is inserted with no CODAUDESP and no destination unit, so it fails two of the
        // checks below.
        tdm.connection().execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA')");
    }
    // One run combines --entidades with --entidade, a non-numeric "x", an unknown "9" and a bare
    // --unidade. Every resulting message must appear on stderr together, stdout stays empty, and
    // nothing is generated.
    const CliRun r = tcerj(severalArgs(
        folder_, output_, {"--entidades", "1,2,9,x", "--unidade", "1511", "--entidade", "1"}));
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    for (const char* message :
         {"Use --entidade para uma entidade ou --entidades/--todas-entidades para várias",
          "A Entidade Contábil deve ser um número inteiro: \"x\"!",
          "Com várias entidades, --unidade recebe pares entidade=código",
          "A Entidade Contábil \"2\" não tem o código SIGFIS da unidade gestora (CODAUDESP em "
          "TABEMPRESA): informe-o com --unidade 2=<código>.",
          "A Entidade Contábil \"2\" não tem Unidade de Destino cadastrada",
          "Entidade Contábil \"9\" não cadastrada!"})
        EXPECT_TRUE(contains(r.err, message)) << message << "\n" << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_empty(output_));
}

// The files that can be generated, as the refusal of an unknown one lists them.
std::string availableFiles() {
    // Joins the names of available catalogue entries in catalogue order with ", ", so {A, B} gives
    // "A, B". This matches the list the refusal of an unknown file prints.
    std::string names;
    for (const auto& e : tcerj::sigfis::writerCatalog())
        if (e.available())
            names += (names.empty() ? "" : ", ") + std::string(e.fileName);
    return names;
}

// A selectable file whose writer does not exist yet, if any is left.
std::optional<std::string> fileWithoutWriter() {
    // Returns the first selectable entry that is not available, or nullopt when every selectable
    // file has a writer. In that case the extra case below is not added.
    for (const auto& e : tcerj::sigfis::writerCatalog())
        if (e.listing == tcerj::sigfis::Listing::Selectable && !e.available())
            return std::string(e.fileName);
    return std::nullopt;
}

TEST_F(GerarCommand, InvalidInputExitsTwoAndGeneratesNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case is the full valid argument list plus one bad value. Where the option is already in
    // fullArgs, such as --entidade or --responsavel, the expected message requires the value
    // appended later to be the one checked.
    std::vector<Case> cases = {
        {with(fullArgs("14"), {}), "Mês inválido em --mes: \"14\""},
        {with(fullArgs("03"), {"--somente-relacionadas", "talvez"}),
         "Valor inválido em --somente-relacionadas: \"talvez\""},
        {with(fullArgs("03"), {"--inicio-mandato", "31/02/2018"}),
         "Data inválida em --inicio-mandato"},
        {with(fullArgs("03"), {"--arquivos", "Nada.txt"}), "Arquivo desconhecido em --arquivos"},
        {with(fullArgs("03"), {"--arquivos", "cargo.txt"}),
         "O arquivo \"Cargo.txt\" é da folha de pagamento"},
        {with(fullArgs("03"), {"--arquivos", "Obra.txt"}), "O arquivo \"Obra.txt\" está vetado"},
        {with(fullArgs("03"), {"--entidade", "1;DROP"}),
         "A Entidade Contábil deve ser um número inteiro: \"1;DROP\"!"},
        {with(fullArgs("03"), {"--entidade", "9"}), "Entidade Contábil \"9\" não cadastrada!"},
        {with(fullArgs("03"), {"--responsavel", " "}),
         "O Campo Nome do Responsável não pode Ficar em Branco!\n    (opção --responsavel)"},
        {with(fullArgs("03"), {"--saida", (folder_ / "nao-existe").string()}),
         "Local onde o Arquivo será gerado Inexistente!"},
        {with(fullArgs("03"), {"--opcao-desconhecida"}), "--opcao-desconhecida"},
        {with(fullArgs("03"), {"--cpf"}), "--cpf"},
        {{"gerar", "--pasta-programa", (folder_ / "nao-existe").string(), "--mes", "03"}, "Erro: "},
    };
    if (const auto file = fileWithoutWriter())
        cases.push_back({with(fullArgs("03"), {"--arquivos", *file}),
                         "O arquivo \"" + *file + "\" ainda não pode ser gerado"});
    // Every case must exit 2, name its problem on stderr, and leave no March folder behind.
    for (const auto& c : cases) {
        const CliRun r = tcerj(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message << "\n" << r.out << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << c.message << "\n" << r.err;
        EXPECT_FALSE(fs::exists(output_ / "MENSAL (03 - Março)")) << c.message;
    }
}

TEST_F(GerarCommand, WithoutDestinationFolderItIsAnError) {
    const CliRun r =
        tcerj({"gerar", "--pasta-programa", folder_.string(), "--mes", "03", "--entidade", "1",
               "--unidade", "1511", "--responsavel", "MARIA", "--cpf", "11144477735"});
    // Without --saida the run exits 2 with the warning and the option to use.
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_EQ(r.err, "Atenção: Informe o caminho onde os arquivos seräo gerados!\n"
                     "    (opção --saida)\n");
    // Nothing is remembered from a generation that did not start.
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(GerarCommand, EveryFailureIsReportedInOneRun) {
    // One run with many invalid values: month 14, unknown entity 9, a missing output folder, a
    // blank name, unknown and payroll files, and a bad yes/no value. All of them are reported
    // together with exit 2. Orgao.txt is a valid name, so it draws no message.
    const CliRun r =
        tcerj({"gerar", "--pasta-programa", folder_.string(), "--mes", "14", "--entidade", "9",
               "--unidade", "1511", "--saida", (folder_ / "nao-existe").string(), "--responsavel",
               " ", "--cpf", "11144477735", "--arquivos", "Nada.txt,Orgao.txt,cargo.txt",
               "--somente-relacionadas", "talvez"});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    // The options first, then the form's checks in the form's order; the month's check is not
    // repeated for the month refused as typed.
    EXPECT_EQ(r.err,
              "Erro: Mês inválido em --mes: \"14\" (use 01 a 12, ou 13 para todos os meses até o "
              "mês finalizado).\n"
              "Erro: Arquivo desconhecido em --arquivos: \"Nada.txt\". Arquivos disponíveis: " +
                  availableFiles() +
                  ".\n"
                  "Erro: O arquivo \"Cargo.txt\" é da folha de pagamento e não é gerado por este "
                  "sistema.\n"
                  "Erro: Valor inválido em --somente-relacionadas: \"talvez\" (use sim ou nao).\n"
                  "Atenção: O Campo Nome do Responsável não pode Ficar em Branco!\n"
                  "    (opção --responsavel)\n"
                  "Atenção: Local onde o Arquivo será gerado Inexistente!\n"
                  "    (opção --saida)\n"
                  "Atenção: Entidade Contábil \"9\" não cadastrada!\n"
                  "    (opção --entidade)\n");
    // Nothing reaches stdout and no settings are saved when any check fails.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(GerarCommand, FailedStartUpChecksRefuseTheGenerationAsTheDesktopDoes) {
    // Removing ledger_pcasp.exe from the installation makes the start-up checks fail, so
    // generation must not start.
    fs::remove(folder_ / "ledger_pcasp.exe");
    const CliRun r = tcerj(fullArgs("03"));
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    // The messages of `tcerj verificar`, as the desktop shows them before it closes.
    EXPECT_TRUE(contains(r.err, "Atenção: O Arquivo Diario PCASP não foi encontrado.\n")) << r.err;
    EXPECT_TRUE(contains(r.err, "Geração não iniciada: as verificações de início do programa "
                                "falharam (veja tcerj verificar).\n"))
        << r.err;
    // The refusal leaves stdout empty, creates no month folder and saves no settings.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(output_ / "MENSAL (03 - Março)"));
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(GerarCommand, HelpListsTheOptions) {
    // Help needs no installation. Each generation option must appear somewhere in its text,
    // including the multi-entity ones.
    const CliRun r = tcerj({"gerar", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--mes", "--entidade", "--unidade", "--saida", "--destino", "--responsavel", "--cpf",
          "--inicio-mandato", "--arquivos", "--somente-relacionadas", "--sem-licitacao",
          "--somente-preenchidos", "--contacont-mes", "--so-validar", "--entidades",
          "--todas-entidades"})
        EXPECT_TRUE(contains(r.out, option)) << option;
}

} // namespace
