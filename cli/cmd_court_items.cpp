// `tcerj especificacao receita|despesa`: the court's items of revenue or expense
// items for the fiscal year, as the query window lists it, with the same search over code
// (as typed) and description (in upper case).
//
// Exit codes: 0 listed, also when the search finds nothing (a query has no findings);
// 2 invalid input, the installation or the table file could not be read.
#include "app/session.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "common/error.h"
#include "params/datapacket.h"
#include "params/packet_listing.h"
#include "relations/court_item_list.h"

#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

using relations::CourtItemKind;
using relations::CourtItemList;

struct CourtItemsOptions {
    std::optional<std::string> programFolder;
    std::string kind;
    std::string search;
    bool csv = false;
};

CourtItemKind kindOf(const std::string& name) {
    if (name == "receita")
        return CourtItemKind::Revenue;
    if (name == "despesa")
        return CourtItemKind::Expense;
    throw UserError("Tipo inválido: " + name + " (use receita ou despesa)");
}

// The columns of the window, named as the table names them.
DataPacket shownPacket(const CourtItemList& list) {
    DataPacket packet(
        {stringField("CODIGO", 30), stringField("DESCRICAO", 255), stringField("TIPO", 1)});
    for (std::size_t i = 0; i < list.shownCount(); ++i) {
        const auto& item = list.shown(i);
        const std::size_t row = packet.appendRow();
        packet.setValue(row, "CODIGO", Value{terminalLine(item.codigo)});
        packet.setValue(row, "DESCRICAO", Value{terminalLine(item.descricao)});
        packet.setValue(row, "TIPO", Value{terminalLine(item.tipo)});
    }
    return packet;
}

int listCourtItems(const CourtItemsOptions& o, const std::filesystem::path& programFolder) {
    const CourtItemKind kind = kindOf(o.kind);
    Session session = Session::open(ZephIni(programFolder));
    for (const auto& note : session.openingNotes())
        std::cerr << "Aviso: " << terminalLine(note) << '\n';
    auto list = CourtItemList::load(session.definitionsFolder(), kind, session.fiscalYear());
    list.search(o.search);
    const DataPacket packet = shownPacket(list);
    if (o.csv)
        std::cout << csvListing(packet);
    else if (list.shownCount() > 0)
        std::cout << alignedListing(packet) << list.statusText() << '\n';
    else
        std::cout << list.statusText() << '\n';
    std::cout << std::flush;
    return kExitSuccess;
}

} // namespace

void addCourtItemsCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("especificacao",
                                   "Lista os itens de receita ou de despesa do TCE do exercício");
    // Every argument after the command is the command's.
    cmd->fallthrough(false);
    auto options = std::make_shared<CourtItemsOptions>();
    cmd->add_option("tipo", options->kind, "receita ou despesa")->required();
    cmd->add_option("--pasta-programa", options->programFolder, "Pasta do programa (ZEPH.INI)");
    cmd->add_option("--busca", options->search,
                    "Só os itens com o texto no código (como digitado) ou na descrição "
                    "(em maiúsculas)");
    cmd->add_flag("--csv", options->csv, "Saída em CSV (RFC 4180, UTF-8)");
    cmd->footer("Lê ESP_RECEITA_RJ_2013.XML ou ESP_DESPESA_RJ_2013.XML da pasta de definições; "
                "TIPO 0 é item sintético, 1 analítico.\nSaída: 0 listados (também quando a "
                "busca nada encontra); 2 tipo inválido, instalação ou tabela não encontrada.");
    cmd->callback([&ctx, options] {
        Context local = ctx;
        if (options->programFolder)
            local.programFolderOption = options->programFolder;
        ctx.exitCode = listCourtItems(*options, local.programFolder());
    });
}

} // namespace tcerj::cli
