/*
 * Adds `tabela`, which loads the data packet file named and prints it either as an aligned listing
 * or, with --csv, as CSV.
 */
#include "cli/commands.h"
#include "params/datapacket_io.h"
#include "params/packet_listing.h"

#include <iostream>

namespace tcerj::cli {

void addTabelaCommand(CLI::App& app, Context& /*ctx*/) {
    auto* cmd = app.add_subcommand("tabela", "Mostra uma tabela do TCE (pacote de dados)");
    // Shared pointers keep the parsed values alive after this function returns, since the callback
    // holds copies of them.
    auto file = std::make_shared<std::string>();
    auto csv = std::make_shared<bool>(false);
    cmd->add_option("arquivo", *file, "Arquivo XML ou binário")->required();
    cmd->add_flag("--csv", *csv, "Saída em CSV (RFC 4180, UTF-8)");
    cmd->callback([file, csv] {
        const auto packet = loadDataPacketFile(*file);
        std::cout << (*csv ? csvListing(packet) : alignedListing(packet)) << std::flush;
    });
}

} // namespace tcerj::cli
