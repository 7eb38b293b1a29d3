// `tcerj gerar`: the generation form on the command line. Options not given come from
// TCERJPARAM.INI as the form loads them, the form's checks run with its messages, the
// settings are saved as the form saves them, and the run reports to the terminal.
//
// The start-up checks of the program run first, as the desktop runs them before any form;
// every option and form check that fails is reported in the same run.
//
// Exit codes: 0 generated without errors; 1 generated, with errors in the log; 2 invalid
// input, failed start-up checks or the generation could not start (or failed); 3 stopped by the
// ledger lock before a month, or cancelled.
#include "app/session.h"
#include "app/startup_checks.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/gerar_entities.h"
#include "cli/gerar_options.h"
#include "cli/gerar_progress.h"
#include "cli/gerar_report.h"
#include "cli/terminal_dialogs.h"
#include "cli/terminal_progress.h"
#include "common/error.h"
#include "common/file_routines.h"
#include "common/text_filters.h"
#include "common/utf8_path.h"
#include "sigfis/frame.h"
#include "sigfis/generation_checks.h"
#include "sigfis/generation_run.h"
#include "sigfis/generation_settings.h"
#include "sigfis/generation_use_case.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace tcerj::cli {
namespace {

using namespace tcerj::sigfis;

// After the messages of the failed start-up checks.
constexpr const char* kStartupRefusedText =
    "Geração não iniciada: as verificações de início do programa falharam (veja tcerj "
    "verificar).";

// Ctrl+C asks the run to stop as "Cancelar" does: the file being written is finished and
// no later one begins; a second one stops at once. Either way the month in progress leaves
// its folder as it was.
constexpr const char* kCancelNotice =
    "\nCancelando: o arquivo em andamento será concluído e a pasta do mês ficará como estava "
    "(Ctrl+C de novo encerra já).\n";
constexpr const char* kAbortNotice = "\nEncerrando já: a pasta do mês fica como estava.\n";

void interrupt(void* target) {
    auto* control = static_cast<RunControl*>(target);
    if (control->cancelRequested())
        control->abort();
    else
        control->cancel();
}

RunOutcome runWithTerminal(Session& session, const GenerationRequest& request, int workers) {
    ProgressLine line;
    GenerationProgress events(line);
    RunControl control(events);
    const InterruptGuard guard(interrupt, &control, kCancelNotice, kAbortNotice);
    RunOutcome outcome = generateMonths(session, control, request, workers);
    line.clear();
    return outcome;
}

// The form's failures in its order, each with the option that sets its field. A field whose
// option was refused already is not reported again: its check saw the settings file's value,
// not what was typed.
void printFormFailures(const std::vector<GenerationCheck>& failures,
                       const std::vector<OptionFailure>& refused) {
    for (const GenerationCheck& check : failures) {
        const bool optionRefused =
            check.field != FormField::None &&
            std::any_of(refused.begin(), refused.end(),
                        [&](const OptionFailure& f) { return f.field == check.field; });
        if (optionRefused)
            continue;
        std::cerr << terminalLine(check.failure->title) << ": "
                  << terminalText(check.failure->text, "    ") << '\n';
        if (const char* option = optionOf(check.field))
            std::cerr << "    (opção " << option << ")\n";
    }
}

// The form's checks of one entity of a several-entity run, each line once: what concerns the
// entity names it. A unit or destination the plan found missing is not reported again.
void addEntityFailures(const EntityTarget& target, const GenerationSettings& settings,
                       Session& session, std::vector<std::string>& lines) {
    for (const GenerationCheck& check : generationFailures(settings, session)) {
        const FormField field = check.field;
        if ((field == FormField::ManagingUnit && target.managingUnit.empty()) ||
            (field == FormField::DestinationUnit && target.destination.empty()))
            continue;
        const bool ofEntity = field == FormField::Entity || field == FormField::ManagingUnit ||
                              field == FormField::DestinationUnit;
        std::string line = (ofEntity ? "Entidade " + std::to_string(target.entity) + ": " : "") +
                           terminalLine(check.failure->title) + ": " +
                           terminalText(check.failure->text, "    ");
        if (const char* option = optionOf(field))
            line += std::string("\n    (opção ") + option + ")";
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(std::move(line));
    }
}

std::string entityResult(const RunOutcome& outcome, bool validateOnly) {
    switch (outcome.end) {
    case RunEnd::Cancelled:
        return "Cancelada";
    case RunEnd::StoppedByLock:
        return "Não gerada: Diário não finalizado até " + monthItem(outcome.lockStoppedAt);
    case RunEnd::Completed:
        break;
    }
    const bool clean = outcome.success();
    return std::string(validateOnly ? "Validada" : "Gerada") +
           (clean ? " sem erros" : " com erros");
}

// Every entity asked for, one after the other, each into its own folder inside the output
// folder with a copy of its error log; nothing starts unless every entity passes its checks.
int generateEntities(const GerarOptions& o, const CheckedOptions& checked, Session& session,
                     const GenerationSettings& s, const std::filesystem::path& programFolder) {
    const EntityPlan plan =
        planEntities(session, checked.entities, checked.units, checked.destinations);
    std::vector<std::string> failures;
    for (const EntityTarget& target : plan.targets) {
        GenerationSettings settings = s;
        settings.codEnt = std::to_string(target.entity);
        settings.unidade = target.managingUnit;
        settings.codDestino = target.destination;
        addEntityFailures(target, settings, session, failures);
    }
    for (const auto& text : plan.failures)
        std::cerr << "Erro: " << terminalText(text, "    ") << '\n';
    for (const auto& line : failures)
        std::cerr << line << '\n';
    if (!checked.passed() || !plan.passed() || !failures.empty())
        return kExitInvalid;
    // The settings common to every entity are remembered; the entity fields stay as they were.
    saveGenerationSettings(session.dataFolder(), s);

    const auto root = pathFromUtf8(s.caminho);
    const auto width = standardOutputWidth();
    std::vector<EntitySummary> summary;
    bool cancelled = false;
    for (const EntityTarget& target : plan.targets) {
        EntitySummary row{target, {}, kExitSuccess};
        if (cancelled) {
            row.result = "Não gerada (geração cancelada)";
            row.exitCode = kExitStopped;
            summary.push_back(std::move(row));
            continue;
        }
        try {
            GenerationSettings settings = s;
            settings.codEnt = std::to_string(target.entity);
            settings.unidade = target.managingUnit;
            settings.codDestino = target.destination;
            GenerationStart start = prepareGeneration(
                settings, {o.withoutBidNumber, checked.files, o.validateOnly}, session);
            if (!start.passed())
                throw UserError(start.check.failure->text);
            GenerationRequest& request = start.request;
            const auto folder = root / pathFromUtf8(entityFolderName(target.entity, target.name));
            // The entity's folder holds its months and its log, also when only validating.
            std::filesystem::create_directories(folder);
            request.outputRoot = folder;
            std::cout << "Entidade " << request.entity << " - " << terminalLine(request.entityName)
                      << ", " << monthItem(request.month) << ", exercício " << session.fiscalYear()
                      << '\n';
            if (o.validateOnly)
                std::cout << "Somente validação: nenhuma pasta de mês nem arquivo será gravado.\n";
            std::cout << std::flush;
            const RunOutcome outcome = runWithTerminal(session, request, checked.workers);
            for (const auto& m : outcome.months)
                printMonth(std::cout, m, width);
            printConclusion(std::cout, outcome, request.month, pathToUtf8(folder) + "/",
                            programFolder, o.validateOnly);
            std::cout << '\n';
            const auto log = programFolder / kErrorLogFile;
            if (std::filesystem::exists(log))
                std::filesystem::copy_file(log, folder / kErrorLogFile,
                                           std::filesystem::copy_options::overwrite_existing);
            row.result = entityResult(outcome, o.validateOnly);
            row.exitCode = exitCodeOf(outcome);
            cancelled = outcome.end == RunEnd::Cancelled;
        } catch (const GenerationFailed& e) {
            // The months finished before the failure stay reported, then what stopped it.
            for (const auto& m : e.finished().months)
                printMonth(std::cout, m, width);
            std::cout << std::flush;
            std::cerr << "Erro na Entidade " << target.entity << ": "
                      << terminalText(e.what(), "    ") << '\n';
            row.result = std::string("Falhou: ") + e.what();
            row.exitCode = kExitInvalid;
        } catch (const std::exception& e) {
            // One entity failing does not keep the others from their generation.
            std::cout << std::flush;
            std::cerr << "Erro na Entidade " << target.entity << ": "
                      << terminalText(e.what(), "    ") << '\n';
            row.result = std::string("Falhou: ") + e.what();
            row.exitCode = kExitInvalid;
        }
        summary.push_back(std::move(row));
    }
    printEntitySummary(std::cout, summary);
    return worstExitCode(summary);
}

int generate(const GerarOptions& o, const std::filesystem::path& programFolder) {
    // Everything that can be judged is reported in one run: the options first, then the
    // form's checks in the form's order.
    const CheckedOptions checked = checkOptions(o);
    for (const auto& failure : checked.failures)
        std::cerr << "Erro: " << terminalText(failure.text, "    ") << '\n';

    Session session = Session::open(ZephIni(programFolder));
    for (const auto& note : session.openingNotes())
        std::cerr << "Aviso: " << terminalLine(note) << '\n';

    // The desktop runs the start-up checks before any form opens and ends when they fail;
    // the generation here is refused alike, with the same messages.
    const StartupReport startup = runStartupChecks(session, programFolder);
    TerminalDialogs boxes(std::cerr);
    for (const auto& check : startup.checks)
        for (const auto& message : check.messages)
            boxes.show(message);
    if (!startup.passed()) {
        std::cerr << kStartupRefusedText << '\n';
        return kExitInvalid;
    }

    const auto dataFolder = session.dataFolder();
    GenerationSettings s = loadGenerationSettings(dataFolder);
    applyOptions(s, o, checked);
    if (checked.severalEntities)
        return generateEntities(o, checked, session, s, programFolder);
    const std::vector<GenerationCheck> formFailures = generationFailures(s, session);
    printFormFailures(formFailures, checked.failures);
    if (!checked.passed() || !formFailures.empty())
        return kExitInvalid;

    const GenerationStart start =
        prepareGeneration(s, {o.withoutBidNumber, checked.files, o.validateOnly}, session);
    if (!start.passed()) {
        printFormFailures({start.check}, {});
        return kExitInvalid;
    }
    // Only settings that passed the checks are remembered.
    saveGenerationSettings(dataFolder, start.settingsToSave);

    const GenerationRequest& request = start.request;
    std::cout << "Entidade " << request.entity << " - " << terminalLine(request.entityName) << ", "
              << monthItem(request.month) << ", exercício " << session.fiscalYear() << '\n';
    if (o.validateOnly)
        std::cout << "Somente validação: nenhuma pasta nem arquivo será gravado.\n";
    if (request.files.empty())
        std::cout << "Nenhum arquivo selecionado: só as verificações do mês serão feitas.\n";
    std::cout << std::flush;

    const auto width = standardOutputWidth();
    RunOutcome outcome;
    try {
        outcome = runWithTerminal(session, request, checked.workers);
    } catch (const GenerationFailed& e) {
        // The months finished before the failure stay reported, then what stopped it.
        for (const auto& m : e.finished().months)
            printMonth(std::cout, m, width);
        throw;
    }
    for (const auto& m : outcome.months)
        printMonth(std::cout, m, width);
    printConclusion(std::cout, outcome, request.month, s.caminho, programFolder, o.validateOnly);
    return exitCodeOf(outcome);
}

} // namespace

void addGerarCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "gerar", "Gera os arquivos SIGFIS do mês (tcerj gerar --help para as opções)");
    // Every argument after the command is the command's: an unknown one is an input error,
    // not a global option.
    cmd->fallthrough(false);
    auto options = std::make_shared<GerarOptions>();
    addGerarOptions(*cmd, *options);
    cmd->callback([&ctx, options] {
        try {
            Context local = ctx;
            if (options->programFolder)
                local.programFolderOption = options->programFolder;
            ctx.exitCode = generate(*options, local.programFolder());
        } catch (const std::exception& e) {
            // A failure after the options were read: the run's own output comes first.
            std::cout << std::flush;
            std::cerr << "Erro: " << terminalText(e.what(), "    ") << '\n';
            ctx.exitCode = kExitInvalid;
        }
    });
}

} // namespace tcerj::cli
