#include "cli/commands.h"
#include "common/error.h"

namespace tcerj::cli {

void addTabelaCommand(CLI::App& app, Context& /*ctx*/) {
    auto* cmd = app.add_subcommand("tabela", "Mostra uma tabela do TCE (pacote de dados)");
    auto file = std::make_shared<std::string>();
    cmd->add_option("arquivo", *file, "Arquivo XML ou binário")->required();
    cmd->callback([] { throw UserError("comando ainda não disponível"); });
}

} // namespace tcerj::cli
