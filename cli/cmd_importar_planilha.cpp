// `tcerj importar-planilha ARQUIVO.xls [--simular]`: the court's workbook (revenue items,
// expense items, resource sources and chart, one sheet each by position) turned into the
// parameter files of the definitions folder, and the chart again in the year data folder.
// Everything is read and checked before anything is written; the files are then replaced
// together, so a broken workbook or a failed write changes nothing.
//
// Exit codes: 0 written (or checked, with --simular); 1 written or checked, with findings
// (a type other than 0 and 1, a text cut to its width); 2 invalid input, a malformed or
// missing workbook, or a write that failed.
#include "app/court_workbook_import.h"
#include "app/resolve_path.h"
#include "app/zeph_ini.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "cli/terminal_progress.h"
#include "common/utf8_path.h"

#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

struct ImportOptions {
    std::optional<std::string> programFolder;
    std::string workbook;
    bool checkOnly = false;
};

// The phase and the rows of the current table on the progress line.
class TerminalWorkbookProgress : public CourtWorkbookProgress {
public:
    void phase(const std::string& text) override {
        phase_ = text;
        draw(true);
    }
    void rowsStarted(std::size_t total) override {
        total_ = total;
        done_ = 0;
        draw(true);
    }
    void rowTaken(const std::string&) override {
        ++done_;
        draw(false);
    }
    void rowsEnded() override {}
    void clear() { line_.clear(); }

private:
    void draw(bool force) {
        if (!line_.due(force))
            return;
        line_.draw(phase_ + " (" + std::to_string(done_) + " de " + std::to_string(total_) + ")",
                   force);
    }

    ProgressLine line_;
    std::string phase_;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
};

int importWorkbook(const ImportOptions& o, const std::filesystem::path& programFolder) {
    const ZephIni ini(programFolder);
    const CourtWorkbookFolders folders{pathFromUtf8(resolvePath(ini, "TD")),
                                       pathFromUtf8(resolvePath(ini, "D"))};
    TerminalWorkbookProgress progress;
    const CourtWorkbookImport result =
        importCourtWorkbook(pathFromUtf8(o.workbook), folders, o.checkOnly, &progress);
    progress.clear();

    for (const auto& file : result.files)
        std::cout << terminalLine(pathToUtf8(file.path)) << ": " << file.rows
                  << (file.rows == 1 ? " linha" : " linhas") << '\n';
    for (const auto& finding : result.findings)
        std::cout << "Aviso: " << terminalLine(finding) << '\n';
    if (result.written)
        std::cout << kCourtWorkbookDone << '\n';
    else
        std::cout << "Simulação: a planilha foi conferida e nenhum arquivo foi gravado.\n";
    std::cout << std::flush;
    return result.findings.empty() ? kExitSuccess : kExitFindings;
}

} // namespace

void addImportarPlanilhaCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "importar-planilha",
        "Importa a planilha do TCE (Plano_de_Contas_PCASP_RJ.xls) para as tabelas XML");
    cmd->fallthrough(false);
    auto options = std::make_shared<ImportOptions>();
    cmd->add_option("arquivo", options->workbook, "A planilha, no formato .xls (Excel 97-2003)")
        ->required();
    cmd->add_option("--pasta-programa", options->programFolder, "Pasta do programa (ZEPH.INI)");
    cmd->add_flag("--simular", options->checkOnly,
                  "Só confere a planilha e mostra as linhas de cada tabela; nada é gravado");
    cmd->footer(
        "Abas lidas pela posição, linha 1 é o título, os dados vão até a primeira linha sem "
        "ano: 1 Especificação da Receita (ano, código, descrição, tipo), 2 Especificação da "
        "Despesa (idem), 3 Fonte de Recurso (ano, código, descrição), 4 Plano de Contas (ano, "
        "código, descrição, sequência, atributo, fonte, descrição da conta, tipo).\nGrava "
        "ESP_RECEITA_RJ_2013.XML, ESP_DESPESA_RJ_2013.XML, FONTE_RECURSO_RJ_2013.XML, "
        "PLANO_CONTAS_RJ.XML e CONFIG_PLANO_CONTAS_RJ_2013.XML na pasta de definições e "
        "PLANO_CONTAS_RJ.XML na pasta do ano; toda a planilha é conferida antes e os arquivos "
        "são trocados juntos: com erro, nenhum é alterado.\nSaída: 0 gravados (ou conferidos "
        "com --simular); 1 idem, com avisos; 2 planilha ausente, em outro formato ou com erro, "
        "ou gravação que falhou.");
    cmd->callback([&ctx, options] {
        Context local = ctx;
        if (options->programFolder)
            local.programFolderOption = options->programFolder;
        ctx.exitCode = importWorkbook(*options, local.programFolder());
    });
}

} // namespace tcerj::cli
