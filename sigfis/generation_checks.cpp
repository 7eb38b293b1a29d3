#include "sigfis/generation_checks.h"

#include "common/date.h"
#include "common/documents.h"
#include "common/file_routines.h"
#include "common/text_filters.h"
#include "common/utf8_path.h"
#include "db/connection.h"
#include "db/result_set.h"

#include <array>
#include <limits>
#include <system_error>

namespace tcerj::sigfis {
namespace {

GenerationCheck fail(FormField field, std::string text,
                     MessageIcon icon = MessageIcon::Information) {
    GenerationCheck check;
    check.failure = UserMessage{"Atenção", std::move(text), icon};
    check.field = field;
    return check;
}

bool blank(std::string_view text) {
    return trim(text).empty();
}

bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

std::string courtFileMissing(const std::string& kind) {
    return "Não Foi Localizado o Arquivo de Parâmetros \"" + kind +
           "\"!\rFaça uma Atualização do Módulo \"Arquivos Auxiliares - Tabdef\", antes de "
           "Continuar!";
}

} // namespace

const std::string& managingUnitWarning() {
    static const std::string text =
        "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade "
        "Gestora\"\rEstão Corretos e de Acordo Com os Códigos do S I G F I S!\r\rPara isso "
        "Utilize o Menu:\r   > Relacionamento\r   >> Entidades Contábeis (ZEPH - SIGFIS)";
    return text;
}

std::optional<long long> parseEntityCode(std::string_view text) {
    const std::string code = trim(text);
    if (code.empty() || code.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (char c : code) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

namespace {

// dd/mm/yyyy, a day that exists.
bool isTypedDate(const std::string& text) {
    return text.size() == 10 && text[2] == '/' && text[5] == '/' &&
           Date::parseBrazilian(text).has_value();
}

bool isUnitCode(const std::string& text) {
    return !text.empty() && text.size() <= 4 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

GenerationCheck checkGeneration(const GenerationSettings& typed, Session& session) {
    const int month = typed.month();
    if (month < 1 || month > 13)
        return fail(FormField::Month, "Escolha o Mês de Referência!");
    if (blank(typed.nome))
        return fail(FormField::ResponsibleName,
                    "O Campo Nome do Responsável não pode Ficar em Branco!");
    if (blank(typed.cpf))
        return fail(FormField::ResponsibleCpf,
                    "O Campo CPF do Responsável não pode Ficar em Branco!");
    // Orgao.txt carries the CPF: a wrong one would reach the court as zeros.
    if (!isValidTypedCpf(trim(typed.cpf)))
        return fail(FormField::ResponsibleCpf,
                    "CPF do Responsável inválido: \"" + trim(typed.cpf) +
                        "\"! Informe os 11 dígitos com os dígitos verificadores corretos.",
                    MessageIcon::Warning);
    if (!blank(typed.data) && !isTypedDate(trim(typed.data)))
        return fail(FormField::TermStart,
                    "Data de Início do Mandato inválida: \"" + trim(typed.data) +
                        "\"! Informe uma data real no formato dd/mm/aaaa.",
                    MessageIcon::Warning);

    const std::filesystem::path root = pathFromUtf8(typed.caminho);
    std::string folder = typed.caminho;
    std::erase(folder, ' ');
    if (folder.empty())
        return fail(FormField::OutputFolder, "Informe o caminho onde os arquivos seräo gerados!",
                    MessageIcon::Warning);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec))
        return fail(FormField::OutputFolder, "Local onde o Arquivo será gerado Inexistente!",
                    MessageIcon::Warning);

    if (blank(typed.codEnt))
        return fail(FormField::Entity, "Escolha uma Entidade Contábil!");
    const auto entity = parseEntityCode(typed.codEnt);
    if (!entity)
        return fail(FormField::Entity,
                    "A Entidade Contábil deve ser um número inteiro: \"" + trim(typed.codEnt) +
                        "\"!",
                    MessageIcon::Warning);
    GenerationCheck passed;
    passed.entity = *entity;
    {
        auto rows =
            session.connection().query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {*entity});
        if (!rows.next())
            return fail(FormField::Entity,
                        "Entidade Contábil \"" + std::to_string(*entity) + "\" não cadastrada!",
                        MessageIcon::Warning);
        passed.entityName = rows.textTrimmed(0).value_or("");
    }

    const std::string destination = trim(typed.codDestino);
    if (destination.empty()) {
        if (*entity != 1)
            return fail(FormField::DestinationUnit, "Escolha uma Unidade de Destino!");
    } else {
        const auto notFound = [&] {
            return fail(FormField::DestinationUnit,
                        "Unidade de Destino \"" + destination +
                            "\" não cadastrada para a Entidade Contábil \"" +
                            std::to_string(*entity) + "\"!",
                        MessageIcon::Warning);
        };
        // Longer than the column: it cannot be there, and binding it would overflow.
        if (destination.size() > 9)
            return notFound();
        auto rows = session.connection().query(
            "SELECT DESTI FROM DESTINO WHERE EMPRESA = ? AND COD = ?", {*entity, destination});
        if (!rows.next())
            return notFound();
        passed.destinationName = rows.textTrimmed(0).value_or("");
    }

    if (blank(typed.unidade))
        return fail(FormField::ManagingUnit, managingUnitWarning(), MessageIcon::Warning);
    // Every file's UNIDADE holds four digits: anything else would be cut or left blank.
    if (!isUnitCode(trim(typed.unidade)))
        return fail(FormField::ManagingUnit,
                    "Código da Unidade Gestora inválido: \"" + trim(typed.unidade) +
                        "\"! Informe o código do TCE com até 4 dígitos.",
                    MessageIcon::Warning);

    const auto definitions = session.definitionsFolder();
    const std::array<std::pair<const char*, const char*>, 3> courtFiles = {{
        {ArqFontRecXML, "FONTE DE RECURSO"},
        {ArqEspDesXML, "ESPECIFICAÇÃO DA DESPESA"},
        {ArqEspRecXML, "ESPECIFICAÇÃO DA RECEITA"},
    }};
    for (const auto& [file, kind] : courtFiles)
        if (!fileExists(definitions / file))
            return fail(FormField::None, courtFileMissing(kind), MessageIcon::Warning);
    if (!fileExists(session.dataFolder() / ArqPlanoXML))
        return fail(FormField::None,
                    "Não Foi Localizado o Arquivo de Parâmetros \"ELENCO DE CONTA CONTÁBIL\"!"
                    "\rNecessário Importa-lo ou digita-lo manualmente, antes de Continuar!",
                    MessageIcon::Warning);
    return passed;
}

} // namespace tcerj::sigfis
