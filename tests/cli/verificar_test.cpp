// `tcerj demo criar` then `tcerj verificar`, as a user sets up and checks an installation.
#include "cli_run_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// A fresh empty-scale trial installation must pass every check. Then parts are removed one at a
// time, and each removal must give exit 1 with its own message.
TEST(Verificar, ANewTrialInstallationPassesAndAMissingSiblingFails) {
    // The random suffix keeps separate runs apart. The folder is not made here, because demo criar
    // creates it.
    const fs::path dir =
        fs::temp_directory_path() / ("tcerj_verificar_" + std::to_string(std::random_device{}()));
    ASSERT_EQ(runTcerj({"demo", "criar", dir.string(), "--escala", "vazia"}).exitCode, 0);

    const CliRun ok = runTcerj({"verificar", "--pasta-programa", dir.string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    // "[OK]" is padded before the check name; the text is matched exactly.
    EXPECT_TRUE(contains(ok.out, "[OK]    DEFUPDATE8: defupdate8.exe versão 800183"));
    EXPECT_TRUE(contains(ok.out, "Todas as verificações passaram."));

    const CliRun again = runTcerj({"demo", "criar", dir.string(), "--escala", "vazia"});
    // A second demo criar on a folder that already holds an installation must fail.
    EXPECT_NE(again.exitCode, 0) << "an existing installation is never overwritten";

    fs::remove(dir / "ledger_pcasp.exe");
    // A failed check exits 1, unlike the exit 2 used for invalid input in the tests below.
    const CliRun missing = runTcerj({"verificar", "--pasta-programa", dir.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.out, "O Arquivo Diario PCASP não foi encontrado."));

    // The installation's .FDB database file under ZEPH_8/ARQ2018 is removed; the check for it must
    // then fail.
    fs::remove(dir / "ZEPH_8" / "ARQ2018" / "ZEPH2018.FDB");
    const CliRun noDatabase = runTcerj({"verificar", "--pasta-programa", dir.string()});
    EXPECT_EQ(noDatabase.exitCode, 1);
    EXPECT_TRUE(contains(noDatabase.out, "Base de Dados do sistema não encontrada !!!"));
    fs::remove_all(dir);
}

// A folder that does not exist is invalid input: exit 2 and a message on the error stream.
TEST(Verificar, AFolderThatIsNoInstallationIsInvalidInput) {
    const fs::path dir =
        fs::temp_directory_path() / ("tcerj_verificar_" + std::to_string(std::random_device{}()));
    const CliRun r = runTcerj({"verificar", "--pasta-programa", (dir / "nao-existe").string()});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, "Erro: ")) << r.err;
}

// Whatever the subcommand, a user error or a malformed command line exits 2 with a message in
// Portuguese and where to find the help; help exits 0, in Portuguese too.
TEST(CommandLine, InvalidInputExitsTwoInEverySubcommand) {
    const fs::path dir =
        fs::temp_directory_path() / ("tcerj_demo_" + std::to_string(std::random_device{}()));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The subcommand list as printed after "Informe o comando:" and "Comandos:". It is compared
    // byte for byte, so its order and punctuation matter.
    const std::string commands =
        "tabela, demo, verificar, gerar, entidades, relacionamento, especificacao, conferir, "
        "comparar, conciliacao, regularizacao, responsaveis, anexo, dispensa, importar-planilha.";
    // Most messages end by pointing to the help of the deepest subcommand parsed, such as "(veja
    // tcerj demo criar --help)". Values rejected after parsing carry no such pointer: the scale,
    // the year, the specification type and the missing anexo model. Both "--opt value" and
    // "--opt=value" forms appear.
    const std::vector<Case> cases = {
        {{}, "Erro: Informe o comando: " + commands + "\n(veja tcerj --help)\n"},
        {{"desconhecido"},
         "Erro: Comando desconhecido: \"desconhecido\". Comandos: " + commands +
             "\n(veja tcerj --help)\n"},
        {{"--pasta-programa", dir.string()},
         "Erro: Informe o comando: " + commands + "\n(veja tcerj --help)\n"},
        {{"--pasta-programa"}, "Erro: Falta o valor de --pasta-programa.\n(veja tcerj --help)\n"},
        {{"demo"}, "Erro: Informe o comando: criar.\n(veja tcerj demo --help)\n"},
        {{"demo", "apagar"},
         "Erro: Comando desconhecido: \"apagar\". Comandos: criar.\n(veja tcerj demo --help)\n"},
        {{"demo", "criar"}, "Erro: Falta o argumento <pasta>.\n(veja tcerj demo criar --help)\n"},
        {{"demo", "criar", dir.string(), "--ano", "dois"},
         "Erro: Valor inválido em --ano: \"dois\".\n(veja tcerj demo criar --help)\n"},
        {{"demo", "criar", dir.string(), "--hostil=talvez"},
         "Erro: Valor inválido em --hostil: \"talvez\".\n(veja tcerj demo criar --help)\n"},
        {{"demo", "criar", dir.string(), "--escala", "enorme"},
         "Erro: Escala inválida: enorme (use vazia, teste, demo ou grande)\n"},
        {{"demo", "criar", dir.string(), "--ano", "1999"}, "Erro: Ano inválido: 1999\n"},
        {{"verificar", "--desconhecida"},
         "Erro: Opção desconhecida: --desconhecida.\n(veja tcerj verificar --help)\n"},
        {{"verificar", "a", "b"},
         "Erro: Argumentos não esperados: a b.\n(veja tcerj verificar --help)\n"},
        {{"tabela"}, "Erro: Falta o argumento <arquivo>.\n(veja tcerj tabela --help)\n"},
        {{"gerar", "--cpf"}, "Erro: Falta o valor de --cpf.\n(veja tcerj gerar --help)\n"},
        {{"gerar", "--mes", "03", "--xyz"},
         "Erro: Opção desconhecida: --xyz.\n(veja tcerj gerar --help)\n"},
        {{"entidades", "--csv", "--pasta-programa"},
         "Erro: Falta o valor de --pasta-programa.\n(veja tcerj entidades --help)\n"},
        {{"relacionamento"},
         "Erro: Informe o comando: pendencias, exportar, importar, "
         "automatico.\n(veja tcerj relacionamento --help)\n"},
        {{"relacionamento", "importar"},
         "Erro: Falta o argumento <arquivo>.\n(veja tcerj relacionamento importar --help)\n"},
        {{"relacionamento", "automatico", "--simular=talvez"},
         "Erro: Valor inválido em --simular: \"talvez\".\n(veja tcerj relacionamento "
         "automatico --help)\n"},
        {{"especificacao"}, "Erro: Falta o argumento <tipo>.\n(veja tcerj especificacao --help)\n"},
        {{"especificacao", "receita", "--busca"},
         "Erro: Falta o valor de --busca.\n(veja tcerj especificacao --help)\n"},
        {{"especificacao", "ativo", "--pasta-programa", dir.string()},
         "Erro: Tipo inválido: ativo (use receita ou despesa)\n"},
        {{"conferir"}, "Erro: Falta o argumento <pasta>.\n(veja tcerj conferir --help)\n"},
        {{"responsaveis"},
         "Erro: Informe o comando: listar, importar.\n(veja tcerj responsaveis --help)\n"},
        {{"responsaveis", "listar", "--pesquisa"},
         "Erro: Falta o valor de --pesquisa.\n(veja tcerj responsaveis listar --help)\n"},
        {{"conferir", ".", "--mes", "13"},
         "Erro: Valor inválido em --mes.\n(veja tcerj conferir --help)\n"},
        {{"comparar", "."}, "Erro: Falta o argumento <pasta_b>.\n(veja tcerj comparar --help)\n"},
        {{"anexo"}, "Erro: Informe o modelo (tcerj anexo listar mostra os disponíveis)\n"},
        {{"anexo", "6", "--fim"}, "Erro: Falta o valor de --fim.\n(veja tcerj anexo --help)\n"},
        {{"importar-planilha"},
         "Erro: Falta o argumento <arquivo>.\n(veja tcerj importar-planilha --help)\n"},
        {{"importar-planilha", "a.xls", "--simular=talvez"},
         "Erro: Valor inválido em --simular: \"talvez\".\n(veja tcerj importar-planilha "
         "--help)\n"},
    };
    // Each case must exit 2, write nothing to standard output and write exactly its message to
    // standard error.
    for (const auto& c : cases) {
        const CliRun r = runTcerj(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message << "\n" << r.out << r.err;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "") << c.message;
    }
    EXPECT_FALSE(fs::exists(dir));
    // Help at each level, -h included, exits 0 and writes usage to standard output in Portuguese.
    // The listed English words must not appear anywhere in it.
    for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"},
                                                 {"demo", "criar", "--help"},
                                                 {"verificar", "-h"},
                                                 {"gerar", "--help"},
                                                 {"entidades", "--help"},
                                                 {"tabela", "--help"}}) {
        const CliRun r = runTcerj(help);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, "Uso: tcerj")) << r.out;
        // Descriptions start after 30 characters. "  -h,--help" plus 19 spaces is 30 characters.
        EXPECT_TRUE(contains(r.out, "  -h,--help                   Mostra esta ajuda e sai\n"))
            << r.out;
        for (const char* english : {"Usage", "Options", "OPTIONS", "Print this", "TEXT ",
                                    "REQUIRED", "Subcommands", "Positionals"})
            EXPECT_FALSE(contains(r.out, english)) << english << "\n" << r.out;
    }
    // Labels with accents keep the descriptions in their column.
    const CliRun create = runTcerj({"demo", "criar", "--help"});
    // Padding is counted in characters, not bytes. "  pasta TEXTO OBRIGATÓRIO" is 25 characters,
    // but 26 bytes because of Ó, and it gets 5 spaces.
    EXPECT_TRUE(contains(create.out, "  pasta TEXTO OBRIGATÓRIO     Pasta do programa"))
        << create.out;
    EXPECT_TRUE(contains(create.out, "  --ano NÚMERO                Exercício")) << create.out;
}

} // namespace
} // namespace tcerj::test
