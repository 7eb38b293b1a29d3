/*
 * Turns the `gerar` command line into checked values and then into generation settings.
 * addGerarOptions binds each option to a GerarOptions field as raw text or flag; checkOptions
 * judges them into a CheckedOptions, recording every failure with the form field it concerns
 * instead of stopping at the first. applyOptions, called with both, copies onto GenerationSettings
 * only what was given or decided, so the settings keep their own values for the rest. optionOf
 * turns a form field back into its option name.
 */
#include "cli/gerar_options.h"

#include "cli/gerar_entities.h"
#include "cli/parser_texts.h"
#include "common/error.h"
#include "common/text_filters.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_run.h"

#include <filesystem>
#include <string_view>

namespace tcerj::cli {
namespace {

using namespace tcerj::sigfis;

// Accepts one or two digits from 1 to kAllMonths after trimming: " 3" and "03" give 3, while
// "003", "+3" and "0" throw a UserError that quotes the text as typed.
int parseMonth(const std::string& text) {
    const std::string t = trim(text);
    if (!t.empty() && t.size() <= 2 && digitsOnly(t) == t) {
        const int month = std::stoi(t);
        if (month >= 1 && month <= kAllMonths)
            return month;
    }
    throw UserError("Mês inválido em --mes: \"" + text +
                    "\" (use 01 a 12, ou 13 para todos os meses até o mês finalizado).");
}

// Trims and upper-cases ASCII letters, then takes SIM or S as yes and NAO, N or the accented forms
// as no; anything else, a blank included, throws a UserError naming the option.
bool parseYesNo(const std::string& text, const char* option) {
    // UpperAscii leaves the accented letter as typed: "não", "NãO" and "NÃO" all say no.
    const std::string t = upperAscii(trim(text));
    if (t == "SIM" || t == "S")
        return true;
    if (t == "NAO" || t == "NãO" || t == "NÃO" || t == "N")
        return false;
    throw UserError(std::string("Valor inválido em ") + option + ": \"" + text +
                    "\" (use sim ou nao).");
}

// 1 yes, 0 no, -1 not given.
int yesNoOption(const std::optional<std::string>& value, const char* option) {
    return value ? (parseYesNo(*value, option) ? 1 : 0) : -1;
}

// The trimmed text itself is returned, not a reformatted date; "1/2/2024" is refused by the length
// and slash checks before Date::parseBrazilian is asked.
std::string checkedTermStart(const std::string& text) {
    const std::string t = trim(text);
    // The form's date field takes only dd/mm/yyyy; an empty one is left empty.
    if (t.empty() || (t.size() == 10 && t[2] == '/' && t[5] == '/' && Date::parseBrazilian(t)))
        return t;
    throw UserError("Data inválida em --inicio-mandato: \"" + text + "\" (use dd/mm/aaaa).");
}

// Names of the available catalog entries, comma-separated in catalog order, for the refusal
// messages; a fixed phrase when there are none.
std::string availableFileNames() {
    std::string names;
    for (const auto& entry : writerCatalog())
        if (entry.available())
            names += (names.empty() ? "" : ", ") + std::string(entry.fileName);
    return names.empty() ? "nenhum nesta versão" : names;
}

// Every file whose writer exists, or the files named; each name that cannot be generated
// is refused before anything starts.
std::set<std::string> selectFiles(const std::optional<std::string>& list,
                                  std::vector<OptionFailure>& failures) {
    std::set<std::string> selected;
    // Without --arquivos every available entry is taken; names are upper-cased here as for named
    // files, so the set holds one spelling.
    if (!list) {
        for (const auto& entry : writerCatalog())
            if (entry.available())
                selected.insert(upperAscii(entry.fileName));
        return selected;
    }
    // Refusals carry no form field; a refused or empty name is skipped and the rest of the list is
    // still judged.
    const auto refuse = [&](std::string text) { failures.push_back({std::move(text)}); };
    std::string_view rest = *list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string name = trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (name.empty())
            continue;
        // Unknown names, entries of another listing and Selectable entries not yet available each
        // get their own message; a kept file is stored under the catalog's spelling, upper-cased,
        // whatever case was typed.
        const CatalogEntry* entry = findCatalogEntry(name);
        if (entry == nullptr) {
            refuse("Arquivo desconhecido em --arquivos: \"" + name +
                   "\". Arquivos disponíveis: " + availableFileNames() + ".");
            continue;
        }
        const std::string file(entry->fileName);
        switch (entry->listing) {
        case Listing::Payroll:
            refuse("O arquivo \"" + file +
                   "\" é da folha de pagamento e não é gerado por este sistema.");
            continue;
        case Listing::Works:
            refuse("O arquivo \"" + file + "\" está vetado e não é gerado.");
            continue;
        case Listing::Unlisted:
            refuse("O arquivo \"" + file + "\" não é gerado por este sistema.");
            continue;
        case Listing::Selectable:
            break;
        }
        if (!entry->available()) {
            refuse("O arquivo \"" + file +
                   "\" ainda não pode ser gerado nesta versão do programa. Arquivos "
                   "disponíveis: " +
                   availableFileNames() + ".");
            continue;
        }
        selected.insert(upperAscii(file));
    }
    return selected;
}

// Independent writers run on this many connections at once; the cores by default.
int workersOption(const std::optional<std::string>& text) {
    if (!text)
        return defaultWorkerCount();
    const std::string value = trim(*text);
    // At most two digits reach stoi, so it cannot overflow; anything else becomes 0 and fails the
    // range check: "04" gives 4, while "33" and "x" throw.
    const bool digits = !value.empty() && value.size() <= 2 && digitsOnly(value) == value;
    const int n = digits ? std::stoi(value) : 0;
    if (n < 1 || n > 32)
        throw UserError("--paralelo deve ser um número de 1 a 32 (conexões ao mesmo tempo).");
    return n;
}

// As the form's folder button: a folder always ends in a separator.
std::string withFinalSeparator(std::string folder) {
    // A blank folder is returned unchanged rather than becoming a bare separator; otherwise one
    // ending in neither '/' nor the platform's preferred separator gets that separator appended.
    if (trim(folder).empty())
        return folder;
    const char last = folder.back();
    if (last != '/' && last != static_cast<char>(std::filesystem::path::preferred_separator))
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    return folder;
}

// The command's help opens with what it does rather than with its line in the list of
// commands.
class GerarHelpFormatter : public PortugueseFormatter {
public:
    std::string make_description(const CLI::App* /*app*/) const override {
        return "Gera os arquivos SIGFIS de um mês\n";
    }
};

// Does nothing unless --entidades or --todas-entidades is given; then it refuses both together and
// any --entidade, and reads --unidade and --destino as entity=value pairs. These failures carry no
// form field.
void checkEntityOptions(const GerarOptions& o, CheckedOptions& c) {
    c.severalEntities = o.entities || o.allEntities;
    if (!c.severalEntities)
        return;
    std::vector<std::string> failures;
    if (o.entities && o.allEntities)
        failures.push_back("Use --entidades ou --todas-entidades, não as duas.");
    if (o.entity)
        failures.push_back("Use --entidade para uma entidade ou --entidades/--todas-entidades "
                           "para várias, não ambas.");
    if (o.entities)
        c.entities = parseEntityList(*o.entities, failures);
    if (o.managingUnit)
        c.units = parseEntityValues(*o.managingUnit, "--unidade", failures);
    if (o.destination)
        c.destinations = parseEntityValues(*o.destination, "--destino", failures);
    for (auto& text : failures)
        c.failures.push_back({std::move(text)});
}

} // namespace

void addGerarOptions(CLI::App& command, GerarOptions& o) {
    // The help starts with GerarHelpFormatter's description and ends with the footer below, which
    // gives the option sources and exit codes.
    command.formatter(std::make_shared<GerarHelpFormatter>());
    command.footer("Opções não informadas vêm de TCERJPARAM.INI (gravado a cada geração, como no "
                   "formulário).\nSaída: 0 gerado sem erros; 1 gerado com erros no log; 2 entrada "
                   "inválida ou geração não iniciada; 3 interrompida pela trava do Diário ou "
                   "cancelada.\nCom várias entidades, cada uma é gerada em SAIDA/<código> - "
                   "<nome>/, com o seu LOG_ERROS.XML, e a saída é a pior das entidades.");
    // A later option wins, so a script's defaults can be overridden by what follows them.
    command.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    command.add_option("--pasta-programa", o.programFolder, "Pasta do programa (ZEPH.INI)");
    command.add_option("--mes", o.month,
                       "Mês de referência: 01 a 12, ou 13 (até o mês finalizado)");
    command.add_option("--entidade", o.entity, "Código da entidade contábil");
    command.add_option("--entidades", o.entities,
                       "Várias entidades numa geração, separadas por vírgula (ex.: 1,2,5)");
    // A flag takes no value; checkEntityOptions refuses it alongside --entidades.
    command.add_flag("--todas-entidades", o.allEntities,
                     "Gera todas as entidades cadastradas, uma após a outra");
    command.add_option("--unidade", o.managingUnit,
                       "Código SIGFIS da unidade gestora (com várias entidades: pares "
                       "entidade=código, ex.: 2=1512; padrão: o código da entidade em "
                       "TABEMPRESA)");
    command.add_option("--saida", o.outputFolder, "Pasta onde as pastas MENSAL (...) são criadas");
    command.add_option("--destino", o.destination,
                       "Código da unidade de destino (com várias entidades: pares "
                       "entidade=código; padrão: a única unidade de destino da entidade)");
    command.add_option("--responsavel", o.responsible, "Nome do secretário responsável");
    command.add_option("--cpf", o.cpf, "CPF do responsável");
    command.add_option("--inicio-mandato", o.termStart, "Início do mandato (dd/mm/aaaa)");
    command.add_option("--arquivos", o.files,
                       "Arquivos a gerar, separados por vírgula (padrão: todos os disponíveis)");
    command.add_option("--somente-relacionadas", o.relatedOnly,
                       "Não exportar contas sem relacionamento: sim ou nao");
    command.add_flag("--sem-licitacao", o.withoutBidNumber,
                     "Não exportar o nº de licitação nos empenhos");
    command.add_flag("--so-validar", o.validateOnly,
                     "Somente validar: roda as consultas e verificações do mês e grava o "
                     "LOG_ERROS.XML, sem criar a pasta do mês nem os arquivos");
    command.add_option("--somente-preenchidos", o.filledOnly,
                       "Listar somente os arquivos preenchidos: sim ou nao");
    command.add_option("--contacont-mes", o.monthAccountsOnly,
                       "ContaCont.txt somente com as contas do mês: sim ou nao");
    command.add_option("--paralelo", o.workers,
                       "Arquivos gerados ao mesmo tempo, cada um em sua conexão (padrão: um "
                       "por núcleo; 1 = um de cada vez)");
}

// c.month stays 0 without --mes and the yes/no options stay -1 when absent, which applyOptions
// reads as leaving the settings alone.
CheckedOptions checkOptions(const GerarOptions& o) {
    CheckedOptions c;
    // Each check throws for its own option; the others are still judged.
    const auto judge = [&c](FormField field, const auto& check) {
        try {
            check();
        } catch (const UserError& e) {
            c.failures.push_back({e.what(), field});
        }
    };
    judge(FormField::Month, [&] { c.month = o.month ? parseMonth(*o.month) : 0; });
    judge(FormField::TermStart, [&] {
        if (o.termStart)
            c.termStart = checkedTermStart(*o.termStart);
    });
    // selectFiles records its own failures, one per refused name, so it is not wrapped in judge.
    c.files = selectFiles(o.files, c.failures);
    judge(FormField::None,
          [&] { c.relatedOnly = yesNoOption(o.relatedOnly, "--somente-relacionadas"); });
    judge(FormField::None,
          [&] { c.filledOnly = yesNoOption(o.filledOnly, "--somente-preenchidos"); });
    judge(FormField::None,
          [&] { c.monthAccounts = yesNoOption(o.monthAccountsOnly, "--contacont-mes"); });
    judge(FormField::None, [&] { c.workers = workersOption(o.workers); });
    // Run last, so entity failures follow all the others in c.failures.
    checkEntityOptions(o, c);
    return c;
}

// Expects a CheckedOptions from checkOptions on the same options. Month 0, an absent optional and
// a yes/no value of -1 each leave the matching setting as it was.
void applyOptions(GenerationSettings& s, const GerarOptions& o, const CheckedOptions& c) {
    if (c.month != 0)
        s.setMonth(c.month);
    if (o.responsible)
        s.nome = *o.responsible;
    if (o.cpf)
        s.cpf = *o.cpf;
    if (c.termStart)
        s.data = *c.termStart;
    if (o.outputFolder)
        s.caminho = *o.outputFolder;
    // Runs even without --saida, so a folder already in the settings gains its final separator
    // too.
    s.caminho = withFinalSeparator(s.caminho);
    // With several entities the unit and the destination are each entity's own.
    if (o.managingUnit && !c.severalEntities)
        s.unidade = *o.managingUnit;
    if (o.entity)
        s.codEnt = *o.entity;
    if (o.destination && !c.severalEntities)
        s.codDestino = *o.destination;
    // 1 means yes and 0 no, so only a given option changes relaciona, cheio or contaContMes.
    if (c.relatedOnly >= 0)
        s.relaciona = c.relatedOnly == 1;
    if (c.filledOnly >= 0)
        s.cheio = c.filledOnly == 1;
    if (c.monthAccounts >= 0)
        s.contaContMes = c.monthAccounts == 1;
}

// The option that fills a form field, for failure messages; FormField::None, used for failures
// tied to no field, gives nullptr.
const char* optionOf(FormField field) {
    switch (field) {
    case FormField::Month:
        return "--mes";
    case FormField::ResponsibleName:
        return "--responsavel";
    case FormField::ResponsibleCpf:
        return "--cpf";
    case FormField::TermStart:
        return "--inicio-mandato";
    case FormField::OutputFolder:
        return "--saida";
    case FormField::Entity:
        return "--entidade";
    case FormField::DestinationUnit:
        return "--destino";
    case FormField::ManagingUnit:
        return "--unidade";
    case FormField::None:
        break;
    }
    return nullptr;
}

} // namespace tcerj::cli
