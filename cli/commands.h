// Subcommands of the command-line program. Each one lives in its own file and adds
// itself to the parser; the shared context carries what the global options decided.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tcerj::cli {

struct Context {
    std::optional<std::string> programFolderOption;
    std::filesystem::path programFolder() const;
    int exitCode = 0;
};

void addTabelaCommand(CLI::App& app, Context& ctx);
void addDemoCommand(CLI::App& app, Context& ctx);
void addVerificarCommand(CLI::App& app, Context& ctx);
void addGerarCommand(CLI::App& app, Context& ctx);
void addEntidadesCommand(CLI::App& app, Context& ctx);
void addRelacionamentoCommand(CLI::App& app, Context& ctx);
void addCourtItemsCommand(CLI::App& app, Context& ctx);
void addConferirCommand(CLI::App& app, Context& ctx);
void addCompararCommand(CLI::App& app, Context& ctx);
void addConciliacaoCommand(CLI::App& app, Context& ctx);
void addResponsaveisCommand(CLI::App& app, Context& ctx);
void addAnexoCommand(CLI::App& app, Context& ctx);
void addDispensaCommand(CLI::App& app, Context& ctx);
void addImportarPlanilhaCommand(CLI::App& app, Context& ctx);

} // namespace tcerj::cli
