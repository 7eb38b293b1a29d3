#include "app/session.h"
#include "app/startup_checks.h"
#include "cli/commands.h"
#include "cli/terminal_dialogs.h"
#include "common/file_routines.h"

#include <iostream>

namespace tcerj::cli {
namespace {

int runVerificar(const Context& ctx) {
    const auto folder = ctx.programFolder();
    std::cout << "Pasta do programa: " << pathToUtf8(folder) << '\n';
    try {
        Session tdm = Session::open(ZephIni(folder));
        std::cout << "Base de dados aberta, exercício " << tdm.fiscalYear() << '\n';
        for (const auto& note : tdm.openingNotes())
            std::cout << "Aviso: " << note << '\n';
        const StartupReport report = runStartupChecks(tdm, folder);
        for (const auto& check : report.checks) {
            std::cout << (check.passed ? "[OK]    " : "[FALHA] ") << check.name << ": "
                      << check.detail << '\n';
            for (const auto& message : check.messages)
                std::cout << "        " << message.title << ": "
                          << terminalText(message.text, "        ") << '\n';
        }
        if (report.endProgram) {
            std::cout << "Verificação falhou: o programa seria finalizado.\n";
            return 1;
        }
        std::cout << "Todas as verificações passaram.\n";
        return 0;
    } catch (const DatabaseNotFound& e) {
        std::cout << DatabaseNotFound::kTitle << ": " << e.what() << '\n';
        return 1;
    }
}

} // namespace

void addVerificarCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "verificar", "Abre a instalação e executa as verificações de início do programa");
    cmd->callback([&ctx] { ctx.exitCode = runVerificar(ctx); });
}

} // namespace tcerj::cli
