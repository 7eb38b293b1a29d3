// The checks of "Gerar Arquivos" before a run: order, messages and fields.
#include "sigfis/generation_checks.h"
#include "sigfis_fixture_support.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

const std::string kUnitWarning =
    "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\r"
    "Estão Corretos e de Acordo Com os Códigos do S I G F I S!\r\rPara isso Utilize o Menu:\r"
    "   > Relacionamento\r   >> Entidades Contábeis (ZEPH - SIGFIS)";

struct FormCase {
    const char* name;
    std::function<void(GenerationInput&, int& month)> change;
    FormField field;
    std::string message; // empty: the checks pass
};

class GenerationChecks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture_ = new test::SigfisFixture();
        auto& db = fixture_->db();
        db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL')");
        db.execute("INSERT INTO DESTINO (COD, DESTI, EMPRESA) VALUES ('0101', 'SECRETARIA', 2)");
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    static test::SigfisFixture* fixture_;
};

test::SigfisFixture* GenerationChecks::fixture_ = nullptr;

TEST_F(GenerationChecks, StopAtTheFirstFailureWithTheFormsMessage) {
    const std::vector<FormCase> cases = {
        {"valid", [](GenerationInput&, int&) {}, FormField::None, ""},
        {"no month", [](GenerationInput&, int& m) { m = 0; }, FormField::Month,
         "Escolha o Mês de Referência!"},
        {"month beyond 13", [](GenerationInput&, int& m) { m = 14; }, FormField::Month,
         "Escolha o Mês de Referência!"},
        {"month comes first",
         [](GenerationInput& f, int& m) {
             m = 0;
             f = GenerationInput{};
         },
         FormField::Month, "Escolha o Mês de Referência!"},
        {"blank name", [](GenerationInput& f, int&) { f.responsibleName = "  "; },
         FormField::ResponsibleName, "O Campo Nome do Responsável não pode Ficar em Branco!"},
        {"name before CPF",
         [](GenerationInput& f, int&) {
             f.responsibleName.clear();
             f.responsibleCpf.clear();
         },
         FormField::ResponsibleName, "O Campo Nome do Responsável não pode Ficar em Branco!"},
        {"blank CPF", [](GenerationInput& f, int&) { f.responsibleCpf.clear(); },
         FormField::ResponsibleCpf, "O Campo CPF do Responsável não pode Ficar em Branco!"},
        {"blank destination", [](GenerationInput& f, int&) { f.outputRoot = "   "; },
         FormField::OutputFolder, "Informe o caminho onde os arquivos seräo gerados!"},
        {"missing destination", [](GenerationInput& f, int&) { f.outputRoot /= "nao-existe/"; },
         FormField::OutputFolder, "Local onde o Arquivo será gerado Inexistente!"},
        {"blank entity", [](GenerationInput& f, int&) { f.entity = " "; }, FormField::Entity,
         "Escolha uma Entidade Contábil!"},
        {"entity not a number", [](GenerationInput& f, int&) { f.entity = "1 OR 1=1"; },
         FormField::Entity, "A Entidade Contábil deve ser um número inteiro: \"1 OR 1=1\"!"},
        {"negative entity", [](GenerationInput& f, int&) { f.entity = "-1"; }, FormField::Entity,
         "A Entidade Contábil deve ser um número inteiro: \"-1\"!"},
        {"entity beyond the column", [](GenerationInput& f, int&) { f.entity = "99999999999"; },
         FormField::Entity, "A Entidade Contábil deve ser um número inteiro: \"99999999999\"!"},
        {"unknown entity", [](GenerationInput& f, int&) { f.entity = "7"; }, FormField::Entity,
         "Entidade Contábil \"7\" não cadastrada!"},
        {"entity with leading zero", [](GenerationInput& f, int&) { f.entity = " 01 "; },
         FormField::None, ""},
        {"other entity needs a destination unit", [](GenerationInput& f, int&) { f.entity = "2"; },
         FormField::DestinationUnit, "Escolha uma Unidade de Destino!"},
        {"other entity with its destination unit",
         [](GenerationInput& f, int&) {
             f.entity = "2";
             f.destinationUnit = "0101";
         },
         FormField::None, ""},
        {"destination unit of another entity",
         [](GenerationInput& f, int&) { f.destinationUnit = "0101"; }, FormField::DestinationUnit,
         "Unidade de Destino \"0101\" não cadastrada para a Entidade Contábil \"1\"!"},
        {"destination unit is bound, not glued",
         [](GenerationInput& f, int&) {
             f.entity = "2";
             f.destinationUnit = "' OR ''='";
         },
         FormField::DestinationUnit,
         "Unidade de Destino \"' OR ''='\" não cadastrada para a Entidade Contábil \"2\"!"},
        {"destination unit longer than the column",
         [](GenerationInput& f, int&) { f.destinationUnit = "0101010101"; },
         FormField::DestinationUnit,
         "Unidade de Destino \"0101010101\" não cadastrada para a Entidade Contábil \"1\"!"},
        {"blank managing unit", [](GenerationInput& f, int&) { f.managingUnit = " "; },
         FormField::ManagingUnit, kUnitWarning},
        {"every month", [](GenerationInput&, int& m) { m = 13; }, FormField::None, ""},
    };
    for (const auto& c : cases) {
        GenerationInput input = fixture_->frame().input;
        int month = 3;
        c.change(input, month);
        const GenerationCheck check = checkGeneration(input, month, fixture_->session());
        if (c.message.empty()) {
            EXPECT_TRUE(check.passed()) << c.name << ": " << check.failure->text;
            continue;
        }
        ASSERT_FALSE(check.passed()) << c.name;
        EXPECT_EQ(check.failure->title, "Atenção") << c.name;
        EXPECT_EQ(check.failure->text, c.message) << c.name;
        EXPECT_EQ(check.field, c.field) << c.name;
    }
}

TEST_F(GenerationChecks, PassingGivesTheEntityAndDestinationNames) {
    GenerationInput input = fixture_->frame().input;
    input.entity = "002";
    input.destinationUnit = " 0101 ";
    const auto check = checkGeneration(input, 3, fixture_->session());
    ASSERT_TRUE(check.passed()) << check.failure->text;
    EXPECT_EQ(check.entity, 2);
    EXPECT_EQ(check.entityName, "CÂMARA MUNICIPAL");
    EXPECT_EQ(check.destinationName, "SECRETARIA");
}

TEST_F(GenerationChecks, EachMissingParameterFileIsNamed) {
    const auto definitions = fixture_->definitionsFolder();
    const auto data = fixture_->dataFolder();
    const struct {
        fs::path file;
        std::string message;
    } cases[] = {
        {definitions / "FONTE_RECURSO_RJ_2013.XML",
         "Não Foi Localizado o Arquivo de Parâmetros \"FONTE DE RECURSO\"!\rFaça uma "
         "Atualização do Módulo \"Arquivos Auxiliares - Tabdef\", antes de Continuar!"},
        {definitions / "ESP_DESPESA_RJ_2013.XML",
         "Não Foi Localizado o Arquivo de Parâmetros \"ESPECIFICAÇÃO DA DESPESA\"!\rFaça uma "
         "Atualização do Módulo \"Arquivos Auxiliares - Tabdef\", antes de Continuar!"},
        {definitions / "ESP_RECEITA_RJ_2013.XML",
         "Não Foi Localizado o Arquivo de Parâmetros \"ESPECIFICAÇÃO DA RECEITA\"!\rFaça uma "
         "Atualização do Módulo \"Arquivos Auxiliares - Tabdef\", antes de Continuar!"},
        {data / "PLANO_CONTAS_RJ.XML",
         "Não Foi Localizado o Arquivo de Parâmetros \"ELENCO DE CONTA CONTÁBIL\"!\r"
         "Necessário Importa-lo ou digita-lo manualmente, antes de Continuar!"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fs::exists(c.file)) << c.file;
        const auto aside = fs::path(c.file.string() + ".fora");
        fs::rename(c.file, aside);
        const auto check = checkGeneration(fixture_->frame().input, 3, fixture_->session());
        fs::rename(aside, c.file);
        ASSERT_FALSE(check.passed()) << c.file;
        EXPECT_EQ(check.failure->text, c.message);
        EXPECT_EQ(check.field, FormField::None);
    }
    EXPECT_TRUE(checkGeneration(fixture_->frame().input, 3, fixture_->session()).passed());
}

TEST(EntityCode, IsAWholeNumberThatFitsTheColumn) {
    EXPECT_EQ(parseEntityCode("1"), 1);
    EXPECT_EQ(parseEntityCode(" 0012 "), 12);
    EXPECT_EQ(parseEntityCode("2147483647"), 2147483647);
    for (const char* bad : {"", " ", "1.0", "1,0", "+1", "-1", "1e3", "2147483648", "x"})
        EXPECT_FALSE(parseEntityCode(bad).has_value()) << bad;
}

} // namespace
} // namespace tcerj::sigfis
