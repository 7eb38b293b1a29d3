// `tcerj entidades`: what `tcerj gerar` asks for about the entity, for a user who does not
// know the codes yet: each accounting entity (TABEMPRESA) with its court unit code, the
// value of --unidade, and its destination units (DESTINO), the values of --destino. An
// entity other than 1 needs a destination unit to be generated.
//
// Exit codes: 0 listed; 2 the installation could not be read.
#include "app/session.h"
#include "cli/commands.h"
#include "cli/entity_listing.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "db/result_set.h"

#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

struct EntidadesOptions {
    std::optional<std::string> programFolder;
    bool csv = false;
};

// Every entity, with or without destination units; a destination unit of no registered
// entity cannot be chosen and is left out.
std::vector<EntityLine> readEntities(Session& session) {
    std::vector<EntityLine> lines;
    auto rows = session.connection().query(R"(SELECT E.EMPRESA, E.NOME, E.CODAUDESP, D.COD, D.DESTI
FROM TABEMPRESA E
LEFT JOIN DESTINO D ON D.EMPRESA = E.EMPRESA
ORDER BY E.EMPRESA, D.COD)");
    while (rows.next()) {
        const auto courtCode = rows.integer(2);
        lines.push_back({std::to_string(rows.integer(0).value_or(0)),
                         rows.textTrimmed(1).value_or(""),
                         courtCode ? std::to_string(*courtCode) : std::string(),
                         rows.textTrimmed(3).value_or(""), rows.textTrimmed(4).value_or("")});
    }
    return lines;
}

int listEntities(const EntidadesOptions& o, const std::filesystem::path& programFolder) {
    Session session = Session::open(ZephIni(programFolder));
    for (const auto& note : session.openingNotes())
        std::cerr << "Aviso: " << terminalLine(note) << '\n';
    const auto lines = readEntities(session);
    std::cout << (o.csv ? entityCsv(lines) : entityTable(lines)) << std::flush;
    return kExitSuccess;
}

} // namespace

void addEntidadesCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "entidades", "Lista as entidades com os códigos de --entidade, --unidade e --destino");
    // Every argument after the command is the command's.
    cmd->fallthrough(false);
    auto options = std::make_shared<EntidadesOptions>();
    cmd->add_option("--pasta-programa", options->programFolder, "Pasta do programa (ZEPH.INI)");
    cmd->add_flag("--csv", options->csv, "Saída em CSV (RFC 4180, UTF-8)");
    cmd->footer("Colunas: Entidade (--entidade), Unidade: código SIGFIS da unidade gestora "
                "(--unidade), Destino: unidade de destino (--destino, obrigatória para as "
                "entidades além da 1).\nSaída: 0 listadas; 2 instalação não encontrada ou "
                "ilegível.");
    cmd->callback([&ctx, options] {
        Context local = ctx;
        if (options->programFolder)
            local.programFolderOption = options->programFolder;
        ctx.exitCode = listEntities(*options, local.programFolder());
    });
}

} // namespace tcerj::cli
