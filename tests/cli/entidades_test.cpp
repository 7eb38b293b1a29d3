// `tcerj entidades` on the demo installation, and what a new user does with it: generate an
// entity other than the first with the codes it lists.
#include "cli_run_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// SetUpTestSuite makes one demo installation for all three tests. It is named with a random suffix
// and removed with the error_code overload so cleanup does not throw.
class EntidadesCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new fs::path(fs::temp_directory_path() /
                               ("tcerj_entidades_" + std::to_string(std::random_device{}())));
        // Made without --escala, unlike the empty installations other suites use. The entity table
        // below is what this installation holds.
        const CliRun created = runTcerj({"demo", "criar", folder_->string()});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*folder_, ec);
        delete folder_;
        folder_ = nullptr;
    }
    static fs::path* folder_;
};

fs::path* EntidadesCommand::folder_ = nullptr;

TEST_F(EntidadesCommand, ListsEachEntityWithItsCourtUnitAndDestinationUnits) {
    // Each entity is listed once per destination unit, repeating its number, name and court unit.
    // Numbers are right-aligned to the header's width. A row without a unit or destination ends
    // right after the name or unit, with no trailing padding.
    const CliRun table = runTcerj({"entidades", "--pasta-programa", folder_->string()});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    // A successful listing writes nothing to stderr.
    EXPECT_EQ(table.err, "");
    EXPECT_EQ(table.out,
              "Entidade  Nome                                      Unidade  Destino    Nome do "
              "Destino\n"
              "--------  ----------------------------------------  -------  ---------  "
              "---------------------\n"
              "       1  PREFEITURA MUNICIPAL DE VALE SERRANO         1511  000001001  "
              "ALMOXARIFADO CENTRAL\n"
              "       1  PREFEITURA MUNICIPAL DE VALE SERRANO         1511  000001002  "
              "ALMOXARIFADO DA SAÚDE\n"
              "       2  CÂMARA MUNICIPAL DE VALE SERRANO             1522  000002001  "
              "SECRETARIA DA CÂMARA\n"
              "       3  FUNDO MUNICIPAL DE SAÚDE DE VALE SERRANO     1533  000003001  "
              "ALMOXARIFADO CENTRAL\n"
              // an entity without a court code yet, and without destination units
              "       4  INSTITUTO DE PREVIDÊNCIA DE VALE SERRANO\n"
              // an entity numbered above 99, with a court code but no destination unit
              "     123  SERVIÇO DE ÁGUA E ESGOTO DE VALE SERRANO     2853\n");

    // The global option before the command works as well.
    const CliRun csv = runTcerj({"--pasta-programa", folder_->string(), "entidades", "--csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    // In CSV, a missing unit or destination becomes an empty field, so every row keeps five
    // fields.
    EXPECT_EQ(csv.out, "Entidade,Nome,Unidade,Destino,Nome do Destino\r\n"
                       "1,PREFEITURA MUNICIPAL DE VALE SERRANO,1511,000001001,ALMOXARIFADO "
                       "CENTRAL\r\n"
                       "1,PREFEITURA MUNICIPAL DE VALE SERRANO,1511,000001002,ALMOXARIFADO DA "
                       "SAÚDE\r\n"
                       "2,CÂMARA MUNICIPAL DE VALE SERRANO,1522,000002001,SECRETARIA DA CÂMARA\r\n"
                       "3,FUNDO MUNICIPAL DE SAÚDE DE VALE SERRANO,1533,000003001,ALMOXARIFADO "
                       "CENTRAL\r\n"
                       "4,INSTITUTO DE PREVIDÊNCIA DE VALE SERRANO,,,\r\n"
                       "123,SERVIÇO DE ÁGUA E ESGOTO DE VALE SERRANO,2853,,\r\n");
}

// Entity 2 has one destination unit in the listing, yet generation is refused until --destino
// names it. The second run adds the listed code 000002001.
TEST_F(EntidadesCommand, TheSecondEntityIsGeneratedWithTheDestinationListed) {
    const fs::path output = *folder_ / "saida-camara";
    fs::create_directories(output);
    const std::vector<std::string> args = {"gerar",
                                           "--pasta-programa",
                                           folder_->string(),
                                           "--mes",
                                           "03",
                                           "--saida",
                                           output.string(),
                                           "--responsavel",
                                           "MARIA",
                                           "--cpf",
                                           "11144477735",
                                           "--entidade",
                                           "2",
                                           "--unidade",
                                           "1522"};

    // An unchanged copy of args, kept to contrast with the copy below that adds --destino.
    std::vector<std::string> without = args;
    const CliRun refused = runTcerj(without);
    EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
    // The refusal is exactly the warning plus the option to use, with exit 2.
    EXPECT_EQ(refused.err, "Atenção: Escolha uma Unidade de Destino!\n    (opção --destino)\n");

    std::vector<std::string> with = args;
    with.insert(with.end(), {"--destino", "000002001"});
    const CliRun r = runTcerj(with);
    // Generated; the demo data carries errors on purpose.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Entidade 2 - CÂMARA MUNICIPAL DE VALE SERRANO, 03 - Março"))
        << r.out;
    // Orgao.txt in the month folder shows the generation actually wrote files for entity 2.
    EXPECT_TRUE(fs::is_regular_file(output / "MENSAL (03 - Março)" / "Orgao.txt"));
}

TEST_F(EntidadesCommand, AFolderThatIsNoInstallationIsInvalidInput) {
    // The path does not exist, so there is no installation: exit 2, the "Erro: " prefix on stderr,
    // and nothing on stdout.
    const CliRun r =
        runTcerj({"entidades", "--pasta-programa", (*folder_ / "nao-existe").string()});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, "Erro: ")) << r.err;
    EXPECT_EQ(r.out, "");
}

} // namespace
} // namespace tcerj::test
