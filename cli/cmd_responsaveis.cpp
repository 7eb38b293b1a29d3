// `tcerj responsaveis listar|importar`: the register of the persons who sign the annex
// reports, as the window "Cadastro de Responsáveis" keeps it. `importar` does what opening the
// window does once: it copies the officers of the entity register when the register is empty
// and takes in the signatories of ZEPH.INI's [TCERJ] section (then erased), each all or
// nothing.
//
// Exit codes: 0 done; 2 the installation could not be read or a filling failed (nothing of
// it was written; the reason is said).
#include "app/session.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "cli/text_table.h"
#include "common/ini_file.h"
#include "registers/responsible_kinds.h"
#include "registers/responsible_persons.h"

#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

struct PersonsOptions {
    std::optional<std::string> programFolder;
    std::string search;
    bool csv = false;
};

int listPersons(const PersonsOptions& o, const std::filesystem::path& programFolder) {
    Session session = Session::open(ZephIni(programFolder));
    registers::ResponsiblePersons persons(session.connection());
    std::vector<TableRow> rows;
    for (const auto& p : persons.list(o.search))
        rows.push_back({p.empresa ? std::to_string(*p.empresa) : std::string(),
                        std::to_string(p.codigo), p.nome, p.tipoRelat, p.tipoResp, p.cargo,
                        p.matricula, registers::annexText(p.tipoResp)});
    const TableRow heads = {"EMP.",       "COD.",  "NOME",      "TIPO RELAT.",
                            "TIPO RESP.", "CARGO", "MATRÍCULA", "ANEXOS"};
    if (o.csv) {
        std::cout << csvTable(heads, rows) << std::flush;
    } else {
        std::cout << alignedTable(heads, rows, {true, true}) << ".: " << rows.size()
                  << " Registros encontrados.\n";
    }
    return kExitSuccess;
}

int importPersons(const std::filesystem::path& programFolder) {
    Session session = Session::open(ZephIni(programFolder));
    registers::ResponsiblePersons persons(session.connection());
    int status = kExitSuccess;
    const auto seeded = persons.seedFromEntities();
    if (!seeded.ok) {
        std::cerr << terminalText(seeded.fullText(), "    ") << '\n';
        status = kExitInvalid;
    } else {
        std::cout << "Do cadastro das entidades: " << seeded.rows << " responsável(is).\n";
    }
    IniFile ini = session.ini().load();
    const auto imported = persons.importIniSignatories(ini);
    if (!imported.ok) {
        std::cerr << terminalText(imported.fullText(), "    ") << '\n';
        status = kExitInvalid;
    } else {
        std::cout << "Da seção [TCERJ] do ZEPH.INI: " << imported.rows << " responsável(is).\n";
    }
    return status;
}

} // namespace

void addResponsaveisCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "responsaveis", "Cadastro de Responsáveis: quem assina os anexos (RESPONSAVEIS)");
    cmd->require_subcommand(1);
    auto o = std::make_shared<PersonsOptions>();
    auto* list = cmd->add_subcommand("listar", "Lista os responsáveis, por entidade e código");
    list->fallthrough(false);
    list->add_option("--pasta-programa", o->programFolder, "Pasta do programa (ZEPH.INI)");
    list->add_option("--pesquisa", o->search, "Só os de código ou nome com este texto");
    list->add_flag("--csv", o->csv, "Saída em CSV (RFC 4180, UTF-8)");
    list->footer("Saída: 0 listados; 2 instalação não encontrada ou ilegível.");
    list->callback([&ctx, o] {
        Context local = ctx;
        if (o->programFolder)
            local.programFolderOption = o->programFolder;
        ctx.exitCode = listPersons(*o, local.programFolder());
    });
    auto* fill = cmd->add_subcommand(
        "importar", "Copia os responsáveis do cadastro das entidades (se o cadastro estiver "
                    "vazio) e os da seção [TCERJ] do ZEPH.INI, como a janela ao abrir");
    fill->fallthrough(false);
    fill->add_option("--pasta-programa", o->programFolder, "Pasta do programa (ZEPH.INI)");
    fill->footer("Cada cópia é inteira ou nada; a seção [TCERJ] só é apagada depois de gravados "
                 "os seus responsáveis.\nSaída: 0 feito; 2 instalação não encontrada ou uma "
                 "cópia que falhou (nada dela foi gravado).");
    fill->callback([&ctx, o] {
        Context local = ctx;
        if (o->programFolder)
            local.programFolderOption = o->programFolder;
        ctx.exitCode = importPersons(local.programFolder());
    });
}

} // namespace tcerj::cli
