#include "app/program_folder.h"
#include "cli/commands.h"
#include "common/error.h"

#include <CLI/CLI.hpp>
#include <clocale>
#include <exception>
#include <iostream>

namespace tcerj::cli {

std::filesystem::path Context::programFolder() const {
    return resolveProgramFolder(programFolderOption);
}

} // namespace tcerj::cli

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    tcerj::cli::Context ctx;
    CLI::App app{"tcerj: arquivos SIGFIS do TCE-RJ"};
    app.require_subcommand(1);
    // Global options may also follow the subcommand: "tcerj verificar --pasta-programa DIR".
    app.fallthrough();
    app.add_option("--pasta-programa", ctx.programFolderOption,
                   "Pasta do programa (ZEPH.INI, LOG_ERROS.XML); padrão: variável "
                   "TCERJ_PASTA_PROGRAMA ou a pasta do executável");
    tcerj::cli::addTabelaCommand(app, ctx);
    tcerj::cli::addDemoCommand(app, ctx);
    tcerj::cli::addVerificarCommand(app, ctx);
    tcerj::cli::addGerarCommand(app, ctx);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const tcerj::UserError& e) {
        std::cerr << "Erro: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Erro inesperado: " << e.what() << '\n';
        return 2;
    }
    return ctx.exitCode;
}
