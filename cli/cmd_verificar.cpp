#include "app/session.h"
#include "app/startup_checks.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "common/file_routines.h"

#include <iostream>

namespace tcerj::cli {
namespace {

// Exit codes: 0 every check passed; 1 a check failed (the program would end), or the
// database is missing; 2 the installation could not be read.

int runVerificar(const Context& ctx) {
    const auto folder = ctx.programFolder();
    std::cout << "Pasta do programa: " << pathToUtf8(folder) << '\n';
    try {
        Session session = Session::open(ZephIni(folder));
        std::cout << "Base de dados aberta, exercício " << session.fiscalYear() << '\n';
        for (const auto& note : session.openingNotes())
            std::cout << "Aviso: " << terminalLine(note) << '\n';
        const StartupReport report = runStartupChecks(session, folder);
        for (const auto& check : report.checks) {
            std::cout << (check.passed ? "[OK]    " : "[FALHA] ") << check.name << ": "
                      << check.detail << '\n';
            for (const auto& message : check.messages)
                std::cout << "        " << message.title << ": "
                          << terminalText(message.text, "        ") << '\n';
        }
        if (report.endProgram) {
            std::cout << "Verificação falhou: o programa seria finalizado.\n";
            return kExitFindings;
        }
        std::cout << "Todas as verificações passaram.\n";
        return kExitSuccess;
    } catch (const DatabaseNotFound& e) {
        // A missing database is what the check found, not a fault of the command line.
        std::cout << DatabaseNotFound::kTitle << ": " << terminalText(e.what(), "    ") << '\n';
        return kExitFindings;
    }
}

} // namespace

void addVerificarCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "verificar", "Abre a instalação e executa as verificações de início do programa");
    cmd->callback([&ctx] { ctx.exitCode = runVerificar(ctx); });
}

} // namespace tcerj::cli
