// `tcerj comparar PASTA_A PASTA_B`: two generations of the same month, file by file and
// record by record: records added, removed, and changed with each changed field.
//
// Exit codes: 0 the same; 1 different; 2 a folder or a file could not be read.
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/text_table.h"
#include "common/utf8_path.h"
#include "sigfis/folder_check.h"
#include "sigfis/month_manifest.h"
#include "sigfis/send_compare.h"

#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

// Holds the two positional folders and the --csv flag.
struct CompararOptions {
    std::string folderA;
    std::string folderB;
    bool csv = false;
};

// A line number of 0 prints as an empty cell rather than "0".
std::string lineText(std::size_t line) {
    return line > 0 ? std::to_string(line) : std::string();
}

// A folder without a readable manifest prints nothing. A manifest that no longer matches its
// folder is still shown, with a warning.
void showManifest(const std::filesystem::path& folder) {
    const auto manifest = sigfis::readMonthManifest(folder);
    if (!manifest)
        return;
    std::cout << manifest->text;
    if (!manifest->matchesFolder)
        std::cout << "(a pasta mudou depois deste manifesto)\n";
    std::cout << '\n';
}

// Builds one table row per difference. CSV mode prints only the table, without the manifests or
// the count, so the output stays machine-readable.
int runComparar(const CompararOptions& o) {
    const auto folderA = pathFromUtf8(o.folderA);
    const auto folderB = pathFromUtf8(o.folderB);
    const auto differences = sigfis::compareMonthFolders(folderA, folderB);
    std::vector<TableRow> rows;
    rows.reserve(differences.size());
    for (const auto& d : differences)
        rows.push_back({d.file, sigfis::changeText(d.change), lineText(d.lineA), lineText(d.lineB),
                        d.field, sigfis::columnsText(d.firstColumn, d.lastColumn), d.oldValue,
                        d.newValue});
    // The eight heads follow the order of the fields in each row above.
    const TableRow heads = {"Arquivo", "Mudança", "Linha A", "Linha B",
                            "Campo",   "Colunas", "Antes",   "Depois"};
    if (o.csv) {
        std::cout << csvTable(heads, rows) << std::flush;
    } else {
        showManifest(folderA);
        showManifest(folderB);
        if (rows.empty())
            std::cout << "As pastas têm os mesmos registros.\n";
        else
            std::cout << alignedTable(heads, rows,
                                      {false, false, true, true, false, false, false, false})
                      << rows.size() << " diferença(s).\n";
    }
    // Any difference gives exit code 1, in both output modes.
    return rows.empty() ? kExitSuccess : kExitFindings;
}

} // namespace

// Both folders are marked required, so CLI11 rejects a missing one before the callback runs.
void addCompararCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "comparar", "Compara duas gerações do mesmo mês, arquivo por arquivo e registro por "
                    "registro");
    cmd->fallthrough(false);
    auto options = std::make_shared<CompararOptions>();
    cmd->add_option("pasta_a", options->folderA, "Pasta MENSAL da geração anterior")->required();
    cmd->add_option("pasta_b", options->folderB, "Pasta MENSAL da geração nova")->required();
    cmd->add_flag("--csv", options->csv, "Saída em CSV (RFC 4180, UTF-8)");
    cmd->footer("Os registros são casados pela chave: todos os campos menos os de valor e os "
                "brancos. Mostra os manifestos ao lado das pastas, quando há.\nSaída: 0 "
                "iguais; 1 diferentes; 2 pasta ou arquivo ilegível.");
    cmd->callback([&ctx, options] { ctx.exitCode = runComparar(*options); });
}

} // namespace tcerj::cli
