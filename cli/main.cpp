#include "app/program_folder.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/parser_texts.h"
#include "cli/terminal_dialogs.h"
#include "common/error.h"

#include <CLI/CLI.hpp>
#include <clocale>
#include <exception>
#include <iostream>

namespace tcerj::cli {

std::filesystem::path Context::programFolder() const {
    return resolveProgramFolder(programFolderOption);
}

namespace {

// The innermost command the arguments had reached; its failure message reports the error.
const CLI::App* innermostCommand(const CLI::App& app) {
    const CLI::App* command = &app;
    for (auto selected = command->get_subcommands(); !selected.empty();
         selected = command->get_subcommands())
        command = selected.front();
    return command;
}

} // namespace

} // namespace tcerj::cli

int main(int argc, char** argv) {
    using namespace tcerj::cli;
    std::setlocale(LC_ALL, "C.UTF-8");
    Context ctx;
    CLI::App app{"tcerj: arquivos SIGFIS do TCE-RJ"};
    // The help names the program as the user calls it, whatever path started it.
    app.name("tcerj");
    app.require_subcommand(1);
    // Global options may also follow the subcommand: "tcerj verificar --pasta-programa DIR".
    app.fallthrough();
    app.add_option("--pasta-programa", ctx.programFolderOption,
                   "Pasta do programa (ZEPH.INI, LOG_ERROS.XML); padrão: variável "
                   "TCERJ_PASTA_PROGRAMA ou a pasta do executável");
    addTabelaCommand(app, ctx);
    addDemoCommand(app, ctx);
    addVerificarCommand(app, ctx);
    addGerarCommand(app, ctx);
    addEntidadesCommand(app, ctx);
    addRelacionamentoCommand(app, ctx);
    addCourtItemsCommand(app, ctx);
    addConferirCommand(app, ctx);
    addCompararCommand(app, ctx);
    addConciliacaoCommand(app, ctx);
    addResponsaveisCommand(app, ctx);
    addAnexoCommand(app, ctx);
    addDispensaCommand(app, ctx);
    addImportarPlanilhaCommand(app, ctx);
    usePortuguese(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Every malformed command line, in any subcommand, is invalid input: the parser's own
        // exit codes (106 for a missing command, ...) never reach the shell.
        innermostCommand(app)->exit(e);
        return kExitInvalid;
    } catch (const tcerj::UserError& e) {
        std::cerr << "Erro: " << terminalText(e.what(), "    ") << '\n';
        return kExitInvalid;
    } catch (const std::exception& e) {
        std::cerr << "Erro inesperado: " << terminalText(e.what(), "    ") << '\n';
        return kExitInvalid;
    }
    return ctx.exitCode;
}
