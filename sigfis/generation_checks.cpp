/*
 * Validates the typed generation settings in the form's order, checking the entity and destination
 * unit against the database and the parameter files on disk. Every check lives in runChecks, which
 * reports each failure to a Failures collector. The collector decides whether the first failure
 * ends the checks (checkGeneration, for the form) or whether every check that can still be judged
 * goes on (generationFailures, for the command line). Lookups that succeed fill a shared
 * GenerationCheck, which is returned only when no failure was recorded.
 */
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
#include <vector>

namespace tcerj::sigfis {
namespace {

// Builds a failed check that points at the field. Its entity and name members keep their defaults,
// so a failure never carries lookup results.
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

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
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

// Accepts only a trimmed run of ASCII digits, at most ten, whose value fits int32. For example, "
// 42 " gives 42, while "-5", "4.0" and "2147483648" give nullopt.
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
    // Ten digits reach at most 9999999999, well within long long, so the range is checked once
    // after the loop rather than on each step.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

namespace {

// dd/mm/yyyy, a day that exists.
bool isTypedDate(const std::string& text) {
    // The length and slash positions are checked before parsing, so "1/2/2024" is refused even if
    // the parser would accept it.
    return text.size() == 10 && text[2] == '/' && text[5] == '/' &&
           Date::parseBrazilian(text).has_value();
}

// One to four ASCII digits with leading zeros kept. For example, "0012" passes, while "12345" and
// "" fail.
bool isUnitCode(const std::string& text) {
    return !text.empty() && text.size() <= 4 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// The failures found so far. The form stops at the first; the command line goes on and
// reports every check that can still be judged.
class Failures {
public:
    // all is true for the command line, which collects every failure. It is false for the form,
    // which stops at the first.
    explicit Failures(bool all) : all_(all) {}
    // Records a failure; answers whether the checks end here.
    bool add(GenerationCheck check) {
        list.push_back(std::move(check));
        // Each check is written as "failed && add(...)" followed by return, so the return runs
        // only when add answers true, that is, when not collecting all.
        return !all_;
    }
    std::vector<GenerationCheck> list;

private:
    bool all_;
};

// The checks in the form's order; `found` takes what they look up on the way.
void runChecks(const GenerationSettings& typed, Session& session, Failures& failures,
               GenerationCheck& found) {
    const int month = typed.month();
    // 13 stands for every month up to the finished one. 0, meaning none chosen, and anything above
    // 13 fail.
    if ((month < 1 || month > 13) &&
        failures.add(fail(FormField::Month, "Escolha o Mês de Referência!")))
        return;
    if (blank(typed.nome) &&
        failures.add(fail(FormField::ResponsibleName,
                          "O Campo Nome do Responsável não pode Ficar em Branco!")))
        return;
    if (blank(typed.cpf)) {
        if (failures.add(fail(FormField::ResponsibleCpf,
                              "O Campo CPF do Responsável não pode Ficar em Branco!")))
            return;
    } else if (!isValidTypedCpf(trim(typed.cpf))) {
        // Orgao.txt carries the CPF: a wrong one would reach the court as zeros.
        if (failures.add(fail(FormField::ResponsibleCpf,
                              "CPF do Responsável inválido: \"" + trim(typed.cpf) +
                                  "\"! Informe os 11 dígitos com os dígitos verificadores "
                                  "corretos.",
                              MessageIcon::Warning)))
            return;
    }
    // A blank term start is allowed. Only a non-blank one must be a real dd/mm/yyyy date.
    if (!blank(typed.data) && !isTypedDate(trim(typed.data)) &&
        failures.add(fail(FormField::TermStart,
                          "Data de Início do Mandato inválida: \"" + trim(typed.data) +
                              "\"! Informe uma data real no formato dd/mm/aaaa.",
                          MessageIcon::Warning)))
        return;

    // The path is built from the text as typed. The spaces are removed only from a copy, to judge
    // whether anything was typed, so "   " counts as empty while "C:\My Files" is tested whole.
    const std::filesystem::path root = pathFromUtf8(typed.caminho);
    std::string folder = typed.caminho;
    std::erase(folder, ' ');
    std::error_code ec;
    if (folder.empty()) {
        if (failures.add(fail(FormField::OutputFolder,
                              "Informe o caminho onde os arquivos seräo gerados!",
                              MessageIcon::Warning)))
            return;
    } else if (!std::filesystem::is_directory(root, ec)) {
        if (failures.add(fail(FormField::OutputFolder,
                              "Local onde o Arquivo será gerado Inexistente!",
                              MessageIcon::Warning)))
            return;
    }

    // The destination unit is judged only for an entity that was found.
    const auto entity = parseEntityCode(typed.codEnt);
    // Set only once TABEMPRESA has the entity. It gates the destination check, so an entity that
    // is blank, malformed or unregistered never yields a destination failure.
    bool entityFound = false;
    if (blank(typed.codEnt)) {
        if (failures.add(fail(FormField::Entity, "Escolha uma Entidade Contábil!")))
            return;
    } else if (!entity) {
        if (failures.add(fail(FormField::Entity,
                              "A Entidade Contábil deve ser um número inteiro: \"" +
                                  trim(typed.codEnt) + "\"!",
                              MessageIcon::Warning)))
            return;
    } else {
        // The parsed number is bound as a parameter, never spliced into the SQL text.
        auto rows =
            session.connection().query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {*entity});
        if (rows.next()) {
            found.entity = *entity;
            // A NULL name is kept as an empty string.
            found.entityName = rows.textTrimmed(0).value_or("");
            entityFound = true;
        } else if (failures.add(
                       fail(FormField::Entity,
                            "Entidade Contábil \"" + std::to_string(*entity) + "\" não cadastrada!",
                            MessageIcon::Warning))) {
            return;
        }
    }

    const std::string destination = trim(typed.codDestino);
    // An empty destination is tolerated only for entity 1. Any other found entity must name one.
    if (entityFound && destination.empty()) {
        if (*entity != 1 &&
            failures.add(fail(FormField::DestinationUnit, "Escolha uma Unidade de Destino!")))
            return;
    } else if (entityFound) {
        // Records the destination failure and answers whether to stop. It is shared by the
        // too-long case and the not-in-table case, so both give the same message.
        const auto notFound = [&] {
            return failures.add(fail(FormField::DestinationUnit,
                                     "Unidade de Destino \"" + destination +
                                         "\" não cadastrada para a Entidade Contábil \"" +
                                         std::to_string(*entity) + "\"!",
                                     MessageIcon::Warning));
        };
        // Longer than the column: it cannot be there, and binding it would overflow.
        if (destination.size() > 9) {
            if (notFound())
                return;
        } else {
            auto rows = session.connection().query(
                "SELECT DESTI FROM DESTINO WHERE EMPRESA = ? AND COD = ?", {*entity, destination});
            // When the row is missing, destinationName stays empty.
            if (rows.next())
                found.destinationName = rows.textTrimmed(0).value_or("");
            else if (notFound())
                return;
        }
    }

    if (blank(typed.unidade)) {
        if (failures.add(
                fail(FormField::ManagingUnit, managingUnitWarning(), MessageIcon::Warning)))
            return;
    } else if (!isUnitCode(trim(typed.unidade))) {
        // Every file's UNIDADE holds four digits: anything else would be cut or left blank.
        if (failures.add(fail(FormField::ManagingUnit,
                              "Código da Unidade Gestora inválido: \"" + trim(typed.unidade) +
                                  "\"! Informe o código do TCE com até 4 dígitos.",
                              MessageIcon::Warning)))
            return;
    }

    // Each of the three court files is looked for in the definitions folder and judged on its own.
    // The account plan file is looked for separately in the data folder.
    const auto definitions = session.definitionsFolder();
    const std::array<std::pair<const char*, const char*>, 3> courtFiles = {{
        {ArqFontRecXML, "FONTE DE RECURSO"},
        {ArqEspDesXML, "ESPECIFICAÇÃO DA DESPESA"},
        {ArqEspRecXML, "ESPECIFICAÇÃO DA RECEITA"},
    }};
    for (const auto& [file, kind] : courtFiles)
        if (!fileExists(definitions / file) &&
            failures.add(fail(FormField::None, courtFileMissing(kind), MessageIcon::Warning)))
            return;
    // This is the last check, so the answer from add is not needed: the function ends either way.
    if (!fileExists(session.dataFolder() / ArqPlanoXML))
        failures.add(fail(FormField::None,
                          "Não Foi Localizado o Arquivo de Parâmetros \"ELENCO DE CONTA CONTÁBIL\"!"
                          "\rNecessário Importa-lo ou digita-lo manualmente, antes de Continuar!",
                          MessageIcon::Warning));
}

} // namespace

// Stops at the first failure and returns it. When every check passes, it returns the entity and
// the names found on the way.
GenerationCheck checkGeneration(const GenerationSettings& typed, Session& session) {
    Failures failures(false);
    GenerationCheck found;
    runChecks(typed, session, failures, found);
    return failures.list.empty() ? found : failures.list.front();
}

// Collects every failure and drops the lookup results. An empty list means the checks passed.
std::vector<GenerationCheck> generationFailures(const GenerationSettings& typed, Session& session) {
    Failures failures(true);
    GenerationCheck found;
    runChecks(typed, session, failures, found);
    return failures.list;
}

} // namespace tcerj::sigfis
