// The checks of "Gerar Arquivos" before a run: order, messages and fields; the request and
// the settings to remember they give, and the texts that end a run.
#include "sigfis/generation_checks.h"
#include "sigfis/generation_use_case.h"
#include "sigfis_fixture_support.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

// Lines are separated by a bare CR, as in the other multi-line messages of the checks.
const std::string kUnitWarning =
    "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\r"
    "Estão Corretos e de Acordo Com os Códigos do S I G F I S!\r\rPara isso Utilize o Menu:\r"
    "   > Relacionamento\r   >> Entidades Contábeis (ZEPH - SIGFIS)";

// Wraps the typed text unchanged, quotes and spaces included, so each case can compare the whole
// message.
std::string cpfMessage(const std::string& typed) {
    return "CPF do Responsável inválido: \"" + typed +
           "\"! Informe os 11 dígitos com os dígitos verificadores corretos.";
}

// The cases show 31/02/2017 and 1/1/17 failing and 29/02/2016 passing, so both the form and the
// real calendar day matter.
std::string termStartMessage(const std::string& typed) {
    return "Data de Início do Mandato inválida: \"" + typed +
           "\"! Informe uma data real no formato dd/mm/aaaa.";
}

// A managing unit that is not blank fails with this message; a blank one gets kUnitWarning
// instead.
std::string unitMessage(const std::string& typed) {
    return "Código da Unidade Gestora inválido: \"" + typed +
           "\"! Informe o código do TCE com até 4 dígitos.";
}

// One case of the form. Its change edits a copy of the typed settings and the month, and its field
// is the form field the failure must point at.
struct FormCase {
    const char* name;
    std::function<void(GenerationSettings&, int& month)> change;
    FormField field;
    std::string message; // empty: the checks pass
};

// All tests of the suite share one fixture created once, so a test that changes its database or
// folders must undo the change before it ends.
class GenerationChecks : public ::testing::Test {
protected:
    // Adds a second entity and the destination unit '0101' registered for it, so entity 1 rejects
    // that unit while entity 2 accepts it.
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
    // What the fixture's month was typed as: entity 1, March, its folder and unit.
    static GenerationSettings typedSettings() {
        // Built from the fixture's own request, so unchanged settings describe the month the
        // fixture already prepared and pass the checks.
        const GenerationRequest& r = fixture_->month().request;
        GenerationSettings s;
        s.nome = r.responsible.name;
        s.cpf = r.responsible.cpf;
        s.caminho = r.outputRoot.string();
        s.unidade = r.managingUnit;
        s.codEnt = "1";
        s.setMonth(3);
        return s;
    }
    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static test::SigfisFixture* fixture_;
};

test::SigfisFixture* GenerationChecks::fixture_ = nullptr;

TEST_F(GenerationChecks, StopAtTheFirstFailureWithTheFormsMessage) {
    // The cases also fix the order of the checks: where a case breaks two fields, the one reported
    // is the one checked first, such as the month before everything and the name before the CPF.
    const std::vector<FormCase> cases = {
        {"valid", [](GenerationSettings&, int&) {}, FormField::None, ""},
        {"no month", [](GenerationSettings&, int& m) { m = 0; }, FormField::Month,
         "Escolha o Mês de Referência!"},
        {"month beyond 13", [](GenerationSettings&, int& m) { m = 14; }, FormField::Month,
         "Escolha o Mês de Referência!"},
        {"month comes first",
         [](GenerationSettings& f, int& m) {
             m = 0;
             // Every field is cleared as well, yet the month failure is still the one reported.
             f = GenerationSettings{};
         },
         FormField::Month, "Escolha o Mês de Referência!"},
        {"blank name", [](GenerationSettings& f, int&) { f.nome = "  "; },
         FormField::ResponsibleName, "O Campo Nome do Responsável não pode Ficar em Branco!"},
        {"name before CPF",
         [](GenerationSettings& f, int&) {
             f.nome.clear();
             f.cpf.clear();
         },
         FormField::ResponsibleName, "O Campo Nome do Responsável não pode Ficar em Branco!"},
        {"blank CPF", [](GenerationSettings& f, int&) { f.cpf.clear(); }, FormField::ResponsibleCpf,
         "O Campo CPF do Responsável não pode Ficar em Branco!"},
        {"CPF with letters", [](GenerationSettings& f, int&) { f.cpf = "abc12345678900"; },
         FormField::ResponsibleCpf, cpfMessage("abc12345678900")},
        {"CPF too short", [](GenerationSettings& f, int&) { f.cpf = "123"; },
         FormField::ResponsibleCpf, cpfMessage("123")},
        {"CPF of zeros", [](GenerationSettings& f, int&) { f.cpf = "000.000.000-00"; },
         FormField::ResponsibleCpf, cpfMessage("000.000.000-00")},
        {"CPF with wrong check digits", [](GenerationSettings& f, int&) { f.cpf = "11144477700"; },
         FormField::ResponsibleCpf, cpfMessage("11144477700")},
        {"CPF typed with its dots and dash",
         [](GenerationSettings& f, int&) { f.cpf = " 111.444.777-35 "; }, FormField::None, ""},
        {"term start that is no real day",
         [](GenerationSettings& f, int&) { f.data = "31/02/2017"; }, FormField::TermStart,
         termStartMessage("31/02/2017")},
        {"term start that is no date", [](GenerationSettings& f, int&) { f.data = "1/1/17"; },
         FormField::TermStart, termStartMessage("1/1/17")},
        {"term start of a real day", [](GenerationSettings& f, int&) { f.data = "29/02/2016"; },
         FormField::None, ""},
        {"blank destination", [](GenerationSettings& f, int&) { f.caminho = "   "; },
         FormField::OutputFolder, "Informe o caminho onde os arquivos seräo gerados!"},
        {"missing destination", [](GenerationSettings& f, int&) { f.caminho += "/nao-existe/"; },
         FormField::OutputFolder, "Local onde o Arquivo será gerado Inexistente!"},
        {"blank entity", [](GenerationSettings& f, int&) { f.codEnt = " "; }, FormField::Entity,
         "Escolha uma Entidade Contábil!"},
        {"entity not a number", [](GenerationSettings& f, int&) { f.codEnt = "1 OR 1=1"; },
         FormField::Entity, "A Entidade Contábil deve ser um número inteiro: \"1 OR 1=1\"!"},
        {"negative entity", [](GenerationSettings& f, int&) { f.codEnt = "-1"; }, FormField::Entity,
         "A Entidade Contábil deve ser um número inteiro: \"-1\"!"},
        {"entity beyond the column", [](GenerationSettings& f, int&) { f.codEnt = "99999999999"; },
         FormField::Entity, "A Entidade Contábil deve ser um número inteiro: \"99999999999\"!"},
        {"unknown entity", [](GenerationSettings& f, int&) { f.codEnt = "7"; }, FormField::Entity,
         "Entidade Contábil \"7\" não cadastrada!"},
        {"entity with leading zero", [](GenerationSettings& f, int&) { f.codEnt = " 01 "; },
         FormField::None, ""},
        {"other entity needs a destination unit",
         [](GenerationSettings& f, int&) { f.codEnt = "2"; }, FormField::DestinationUnit,
         "Escolha uma Unidade de Destino!"},
        {"other entity with its destination unit",
         [](GenerationSettings& f, int&) {
             // Entity 2 passes only together with a destination unit; the case before shows it
             // failing on the destination field without one.
             f.codEnt = "2";
             f.codDestino = "0101";
         },
         FormField::None, ""},
        {"destination unit of another entity",
         [](GenerationSettings& f, int&) { f.codDestino = "0101"; }, FormField::DestinationUnit,
         "Unidade de Destino \"0101\" não cadastrada para a Entidade Contábil \"1\"!"},
        {"destination unit is bound, not glued",
         [](GenerationSettings& f, int&) {
             f.codEnt = "2";
             // The quote characters reach the lookup as a value, so the message echoes the text
             // and reports it as an unknown unit.
             f.codDestino = "' OR ''='";
         },
         FormField::DestinationUnit,
         "Unidade de Destino \"' OR ''='\" não cadastrada para a Entidade Contábil \"2\"!"},
        {"destination unit longer than the column",
         [](GenerationSettings& f, int&) { f.codDestino = "0101010101"; },
         FormField::DestinationUnit,
         "Unidade de Destino \"0101010101\" não cadastrada para a Entidade Contábil \"1\"!"},
        {"blank managing unit", [](GenerationSettings& f, int&) { f.unidade = " "; },
         FormField::ManagingUnit, kUnitWarning},
        {"managing unit with letters", [](GenerationSettings& f, int&) { f.unidade = "ABC"; },
         FormField::ManagingUnit, unitMessage("ABC")},
        {"managing unit longer than the files' field",
         [](GenerationSettings& f, int&) { f.unidade = "151100000000"; }, FormField::ManagingUnit,
         unitMessage("151100000000")},
        {"every month", [](GenerationSettings&, int& m) { m = 13; }, FormField::None, ""},
    };
    // Each case starts from fresh settings for month 3. The month goes through setMonth after the
    // change, because the lambda edits it as a separate int.
    for (const auto& c : cases) {
        GenerationSettings typed = typedSettings();
        int month = 3;
        c.change(typed, month);
        typed.setMonth(month);
        // The checks read the database through the fixture's session; that is how unknown entities
        // and destination units are found.
        const GenerationCheck check = checkGeneration(typed, fixture_->session());
        if (c.message.empty()) {
            EXPECT_TRUE(check.passed()) << c.name << ": " << check.failure->text;
            continue;
        }
        // ASSERT ends the whole test at the first case that wrongly passes, so the later cases
        // then go unchecked.
        ASSERT_FALSE(check.passed()) << c.name;
        // Every failing case shares the title "Atenção"; only the text and the field vary.
        EXPECT_EQ(check.failure->title, "Atenção") << c.name;
        EXPECT_EQ(check.failure->text, c.message) << c.name;
        EXPECT_EQ(check.field, c.field) << c.name;
    }
}

TEST_F(GenerationChecks, PassingGivesTheEntityAndDestinationNames) {
    GenerationSettings typed = typedSettings();
    // Leading zeros in the entity and spaces around the destination are accepted and dropped
    // before the lookups.
    typed.codEnt = "002";
    typed.codDestino = " 0101 ";
    const auto check = checkGeneration(typed, fixture_->session());
    ASSERT_TRUE(check.passed()) << check.failure->text;
    EXPECT_EQ(check.entity, 2);
    // The names come from the TABEMPRESA and DESTINO rows inserted in SetUpTestSuite.
    EXPECT_EQ(check.entityName, "CÂMARA MUNICIPAL");
    EXPECT_EQ(check.destinationName, "SECRETARIA");
}

// Each parameter file is moved aside in turn and named in the failure. The message differs for the
// plan of accounts, which lives in the data folder rather than the definitions folder.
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
        // Confirms the file is present, so the failure below comes from its removal and not from
        // an earlier test.
        ASSERT_TRUE(fs::exists(c.file)) << c.file;
        const auto aside = fs::path(c.file.string() + ".fora");
        fs::rename(c.file, aside);
        const auto check = checkGeneration(typedSettings(), fixture_->session());
        // The file is put back before any assertion, so a failing case cannot leave the shared
        // fixture without it for later tests.
        fs::rename(aside, c.file);
        ASSERT_FALSE(check.passed()) << c.file;
        EXPECT_EQ(check.failure->text, c.message);
        // A missing parameter file points at no form field.
        EXPECT_EQ(check.field, FormField::None);
    }
    // With all four files back, the same settings pass again.
    EXPECT_TRUE(checkGeneration(typedSettings(), fixture_->session()).passed());
}

TEST_F(GenerationChecks, APassingCheckGivesTheRequestAndTheSettingsToRemember) {
    GenerationSettings typed = typedSettings();
    typed.codEnt = " 002 ";
    typed.codDestino = " 0101 ";
    typed.data = "01/01/2017";
    typed.cheio = true;
    typed.relaciona = false;
    typed.contaContMes = true;
    typed.setMonth(kAllMonths);
    const GenerationStart start =
        prepareGeneration(typed, {true, {"EMPENHO.TXT"}}, fixture_->session());
    ASSERT_TRUE(start.passed()) << start.check.failure->text;

    const GenerationRequest& r = start.request;
    EXPECT_EQ(r.entity, 2);
    EXPECT_EQ(r.entityName, "CÂMARA MUNICIPAL");
    EXPECT_EQ(r.managingUnit, typed.unidade);
    EXPECT_EQ(r.destinationUnit, std::optional<std::string>("0101"));
    EXPECT_EQ(r.responsible.name, typed.nome);
    EXPECT_EQ(r.responsible.cpf, typed.cpf);
    EXPECT_EQ(r.responsible.termStart, "01/01/2017");
    EXPECT_EQ(r.outputRoot, fs::path(typed.caminho));
    // kAllMonths passes through to the request's month unchanged.
    EXPECT_EQ(r.month, kAllMonths);
    EXPECT_FALSE(r.options.relatedAccountsOnly);
    EXPECT_TRUE(r.options.omitProcurementNumber);
    EXPECT_TRUE(r.options.filledFilesOnly);
    EXPECT_TRUE(r.options.monthAccountsOnly);
    EXPECT_FALSE(r.options.checkCnpj);
    EXPECT_TRUE(r.selects("Empenho.txt"));
    EXPECT_FALSE(r.selects("Orgao.txt"));

    // What is saved is the typed settings with the entity and destination codes normalised to "2"
    // and "0101", and their names read from the database.
    GenerationSettings remembered = typed;
    remembered.codEnt = "2";
    remembered.nomeEnt = "CÂMARA MUNICIPAL";
    remembered.codDestino = "0101";
    remembered.nomeDestino = "SECRETARIA";
    EXPECT_EQ(start.settingsToSave, remembered);
}

TEST_F(GenerationChecks, AFailingCheckGivesNoRequest) {
    GenerationSettings typed = typedSettings();
    typed.cpf.clear();
    const GenerationStart start = prepareGeneration(typed, {}, fixture_->session());
    ASSERT_FALSE(start.passed());
    EXPECT_EQ(start.check.field, FormField::ResponsibleCpf);
    // A failed check leaves the request default-built, with entity 0.
    EXPECT_EQ(start.request.entity, 0);
}

TEST(GenerationTexts, TheConclusionAndTheFileStates) {
    // The second argument is the line break, placed twice between the conclusion and the folder.
    EXPECT_EQ(successText("/saida/", "\r"),
              "Operação Concluida com Sucesso!\r\rArquivos Gerados em: /saida/");
    // Month 3 is written as "03 - Março", the same form monthsUpToLockText uses for month 2.
    EXPECT_EQ(lockStoppedText(3, "\r"),
              "Nenhum arquivo gerado: o Diário não está finalizado até o fim do mês 03 - Março."
              "\rFinalize o período no Sistema \"DIARIO/RAZÃO\".");
    EXPECT_EQ(monthsUpToLockText(2), "Meses gerados até o mês finalizado: 02 - Fevereiro.");
    EXPECT_EQ(errorsOnTerminalText("/p/LOG_ERROS.XML"),
              "Arquivos Gerados Com Erro! Confira os erros acima (log do último mês em "
              "/p/LOG_ERROS.XML).");
    // The entry's error text is appended only in the WithErrors state.
    FileEntry entry;
    entry.errors = "2 REGISTROS COM ERROS!";
    const std::pair<FileState, std::string> states[] = {
        {FileState::Filling, "Sendo Preenchido"},
        {FileState::Written, "Gerado com Sucesso"},
        {FileState::WithErrors, "Dados incorretos no arquivo: 2 REGISTROS COM ERROS!"},
        {FileState::Empty, "Nenhuma Informação Encontrada"},
    };
    // Filling, Written and Empty ignore the entry's errors text, which stays set for all four
    // states.
    for (const auto& [state, text] : states) {
        entry.state = state;
        EXPECT_EQ(fileStateText(entry), text);
    }
    // The overload that takes only a state gives the bare text, without any error detail.
    EXPECT_EQ(fileStateText(FileState::WithErrors), "Dados incorretos no arquivo");
}

TEST(EntityCode, IsAWholeNumberThatFitsTheColumn) {
    EXPECT_EQ(parseEntityCode("1"), 1);
    EXPECT_EQ(parseEntityCode(" 0012 "), 12);
    // The largest int is accepted, while 2147483648 in the list below is rejected as beyond the
    // column.
    EXPECT_EQ(parseEntityCode("2147483647"), 2147483647);
    // Signs, decimal points, commas, exponents, blanks and letters are all rejected, even a plus
    // sign and even "1.0".
    for (const char* bad : {"", " ", "1.0", "1,0", "+1", "-1", "1e3", "2147483648", "x"})
        EXPECT_FALSE(parseEntityCode(bad).has_value()) << bad;
}

} // namespace
} // namespace tcerj::sigfis
