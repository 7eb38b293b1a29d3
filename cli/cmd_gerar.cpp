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
#include "cli/gerar_options.h"
#include "cli/gerar_progress.h"
#include "cli/gerar_report.h"
#include "cli/terminal_dialogs.h"
#include "cli/terminal_progress.h"
#include "common/file_routines.h"
#include "common/text_filters.h"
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
// no later one begins.
constexpr const char* kCancelNotice =
    "\nCancelando: o arquivo em andamento será concluído (Ctrl+C de novo encerra já).\n";

RunOutcome runWithTerminal(Session& session, const GenerationRequest& request, int workers) {
    ProgressLine line;
    GenerationProgress events(line);
    RunControl control(events);
    const InterruptGuard guard([](void* target) { static_cast<RunControl*>(target)->cancel(); },
                               &control, kCancelNotice);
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
    const std::vector<GenerationCheck> formFailures = generationFailures(s, session);
    printFormFailures(formFailures, checked.failures);
    if (!checked.passed() || !formFailures.empty())
        return kExitInvalid;

    const GenerationStart start =
        prepareGeneration(s, {o.withoutBidNumber, checked.files}, session);
    if (!start.passed()) {
        printFormFailures({start.check}, {});
        return kExitInvalid;
    }
    // Only settings that passed the checks are remembered.
    saveGenerationSettings(dataFolder, start.settingsToSave);

    const GenerationRequest& request = start.request;
    std::cout << "Entidade " << request.entity << " - " << terminalLine(request.entityName) << ", "
              << monthItem(request.month) << ", exercício " << session.fiscalYear() << '\n';
    if (request.files.empty())
        std::cout << "Nenhum arquivo selecionado: só as verificações do mês serão feitas.\n";
    std::cout << std::flush;

    const RunOutcome outcome = runWithTerminal(session, request, checked.workers);
    const auto width = standardOutputWidth();
    for (const auto& m : outcome.months)
        printMonth(std::cout, m, width);
    printConclusion(std::cout, outcome, request.month, s.caminho, programFolder);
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
