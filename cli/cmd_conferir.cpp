// `tcerj conferir PASTA`: a month folder read as the court's receiver reads it, before it is
// sent. Each finding names the file, the line, the field and its columns.
//
// Exit codes: 0 nothing found; 1 findings; 2 the folder or a file could not be read.
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/text_table.h"
#include "common/utf8_path.h"
#include "sigfis/folder_check.h"
#include "sigfis/month_manifest.h"

#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

// Filled by CLI11 in addConferirCommand; year and month stay unset unless --ano or --mes is given,
// and are passed to checkMonthFolder unset in that case.
struct ConferirOptions {
    std::string folder;
    bool csv = false;
    bool writeManifest = false;
    std::optional<int> year;
    std::optional<int> month;
};

// One row per finding, in the findings' order, with the columns of heads in runConferir; a line of
// 0 becomes an empty cell, as for the manifest finding added in runConferir.
std::vector<TableRow> findingRows(const std::vector<sigfis::CheckFinding>& findings) {
    std::vector<TableRow> rows;
    rows.reserve(findings.size());
    for (const auto& f : findings)
        rows.push_back({f.file, f.line > 0 ? std::to_string(f.line) : std::string(), f.field,
                        sigfis::columnsText(f.firstColumn, f.lastColumn), f.value, f.rule});
    return rows;
}

// The check runs before the manifest is written or read, so a manifest written with
// --gravar-manifesto is read back at once and is the one shown and compared with the folder.
int runConferir(const ConferirOptions& o) {
    const auto folder = pathFromUtf8(o.folder);
    auto check = sigfis::checkMonthFolder(folder, sigfis::MonthExpectation{o.year, o.month});
    if (o.writeManifest)
        sigfis::writeMonthManifest(folder);
    // A manifest the folder no longer matches means a file changed after it was written.
    const auto manifest = sigfis::readMonthManifest(folder);
    // Pushed into check.findings, so the manifest mismatch is listed and counted like any file
    // finding and alone makes the exit code 1.
    if (manifest && !manifest->matchesFolder)
        check.findings.push_back({pathToUtf8(manifest->path.filename()),
                                  0,
                                  {},
                                  0,
                                  0,
                                  {},
                                  "manifesto igual à pasta (a pasta mudou depois dele)"});
    const TableRow heads = {"Arquivo", "Linha", "Campo", "Colunas", "Valor", "Regra"};
    const auto rows = findingRows(check.findings);
    // The manifest text goes only to the aligned output, so CSV output stays a single table.
    if (manifest && !o.csv)
        std::cout << manifest->text << '\n';
    if (o.csv) {
        std::cout << csvTable(heads, rows) << std::flush;
    } else if (rows.empty()) {
        std::cout << "Nenhum problema encontrado em " << check.files.size() << " arquivo(s).\n";
    } else {
        // Only the Linha column is right-aligned.
        std::cout << alignedTable(heads, rows, {false, true, false, false, false, false});
        std::cout << rows.size() << " problema(s) em " << check.files.size() << " arquivo(s).\n";
    }
    // Any row, the manifest mismatch included, gives kExitFindings.
    return rows.empty() ? kExitSuccess : kExitFindings;
}

} // namespace

void addConferirCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "conferir", "Confere os arquivos de uma pasta MENSAL como o TCE-RJ os recebe");
    cmd->fallthrough(false);
    // Shared so the options outlive this function: the callback keeps its own copy of the pointer,
    // while ctx is captured by reference and must outlive the parse.
    auto options = std::make_shared<ConferirOptions>();
    cmd->add_option("pasta", options->folder, "Pasta MENSAL (MM - Mês) a conferir")->required();
    cmd->add_flag("--csv", options->csv, "Saída em CSV (RFC 4180, UTF-8)");
    cmd->add_flag("--gravar-manifesto", options->writeManifest,
                  "Grava (ou refaz) o manifesto ao lado da pasta antes de mostrá-lo");
    // Out-of-range values are rejected by CLI11 before the callback runs, so runConferir only sees
    // 1900 to 2999.
    cmd->add_option("--ano", options->year, "Ano dos registros (padrão: o do primeiro campo ANO)")
        ->check(CLI::Range(1900, 2999));
    cmd->add_option("--mes", options->month,
                    "Mês dos registros (padrão: o do nome da pasta MENSAL)")
        ->check(CLI::Range(1, 12));
    cmd->footer("Confere em cada arquivo, pelo seu layout: o tamanho de cada linha, o fim de "
                "linha CR LF, os caracteres do Windows-1252, os campos numéricos, de data, de "
                "valor e constantes, o ano e o mês da pasta e os registros repetidos. Mostra o "
                "manifesto ao lado da pasta, quando há um, e acusa se a pasta já não é a que ele "
                "descreve.\nSaída: "
                "0 nada encontrado; 1 problemas encontrados; 2 pasta ou arquivo ilegível.");
    cmd->callback([&ctx, options] { ctx.exitCode = runConferir(*options); });
}

} // namespace tcerj::cli
