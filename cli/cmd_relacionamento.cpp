// `tcerj relacionamento`: the code relationships from the terminal. What the generation
// would log as unrelated (pendencias), the chart relationship's exchange file (exportar,
// importar) and the automatic relationship of the chart by code prefix (automatico).
//
// Exit codes: 0 nothing to report; 1 findings (pending codes, rows not written, changes a
// simulation would make); 2 invalid input or a failure (no court chart, unreadable file,
// the database refused the save as a whole).
#include "app/session.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "common/error.h"
#include "common/text_filters.h"
#include "common/utf8_path.h"
#include "params/datapacket.h"
#include "params/packet_listing.h"
#include "relations/automatic_relationship.h"
#include "relations/chart_exchange.h"
#include "relations/chart_pending.h"
#include "relations/chart_relationship.h"
#include "relations/code_pendencies.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

using relations::ChartRelationship;
using relations::CourtTable;
using relations::PendingCode;

// One instance serves all four leaves, so each field matters only to some of them: csv to
// pendencias, simulate to automatico, file to exportar and importar. The group requires one leaf,
// so the fields never mix within a run.
struct RelacionamentoOptions {
    std::optional<std::string> programFolder;
    bool csv = false;
    bool simulate = false;
    std::string file;
};

// Works on a copy of the context, so --pasta-programa changes the program folder for this run
// only. The opening notes go to stderr, which keeps stdout holding only the listing, and in
// particular the CSV.
Session openSession(const Context& ctx, const RelacionamentoOptions& o) {
    Context local = ctx;
    if (o.programFolder)
        local.programFolderOption = o.programFolder;
    Session session = Session::open(ZephIni(local.programFolder()));
    for (const auto& note : session.openingNotes())
        std::cerr << "Aviso: " << terminalLine(note) << '\n';
    return session;
}

// Throws instead of returning empty, so a leaf that needs the court chart stops before it reads or
// writes the database. The message names the chart file it looked for in the data folder.
CourtTable requireYearChart(const Session& session) {
    if (auto chart = relations::loadYearChart(session))
        return std::move(*chart);
    throw UserError(std::string(relations::kChartNotFound) +
                    "\rArquivo procurado: " + pathToUtf8(session.dataFolder() / ArqPlanoXML));
}

// --- pendencias ------------------------------------------------------------------------------

// Each relationship tells its own pending codes; the list is all of them, in this order.
using PendingProvider = std::function<std::vector<PendingCode>(Session&)>;

// Built once and kept for the process. The accounts provider comes first and calls
// requireYearChart, so a missing chart throws before the sources, units and entities are queried,
// and no partial listing is printed.
const std::vector<PendingProvider>& pendingProviders() {
    static const std::vector<PendingProvider> providers = {
        [](Session& s) { return relations::pendingAccounts(s.connection(), requireYearChart(s)); },
        [](Session& s) {
            return relations::pendingSources(s.connection(), s.definitionsFolder(), s.fiscalYear());
        },
        [](Session& s) { return relations::pendingUnits(s.connection(), s.fiscalYear()); },
        [](Session& s) { return relations::pendingEntities(s.connection()); },
    };
    return providers;
}

// Four text columns with widths 10, 30, 255 and 255. Every value passes through terminalLine
// first. The same packet feeds both the CSV and the aligned listing, so the two outputs carry the
// same columns.
DataPacket pendingPacket(const std::vector<PendingCode>& pending) {
    DataPacket packet({stringField("TIPO", 10), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), stringField("PROBLEMA", 255)});
    for (const auto& p : pending) {
        const std::size_t row = packet.appendRow();
        packet.setValue(row, "TIPO", Value{terminalLine(p.kind)});
        packet.setValue(row, "CODIGO", Value{terminalLine(p.key)});
        packet.setValue(row, "DESCRICAO", Value{terminalLine(p.description)});
        packet.setValue(row, "PROBLEMA", Value{terminalLine(p.problem)});
    }
    return packet;
}

// The lists are joined in the providers' order. --csv wins over the empty message, so CSV output
// is written even with no pending code. The exit code depends only on whether anything is pending,
// not on the format.
int runPendencias(const Context& ctx, const RelacionamentoOptions& o) {
    Session session = openSession(ctx, o);
    std::vector<PendingCode> pending;
    for (const auto& provider : pendingProviders()) {
        auto more = provider(session);
        pending.insert(pending.end(), more.begin(), more.end());
    }
    const DataPacket packet = pendingPacket(pending);
    if (o.csv) {
        std::cout << csvListing(packet) << std::flush;
    } else if (pending.empty()) {
        std::cout << "Nenhuma pendência de relacionamento.\n";
    } else {
        std::cout << alignedListing(packet) << pending.size()
                  << (pending.size() == 1 ? " pendência.\n" : " pendências.\n");
    }
    return pending.empty() ? kExitSuccess : kExitFindings;
}

// --- exportar, importar ----------------------------------------------------------------------

int runExportar(const Context& ctx, const RelacionamentoOptions& o) {
    // Every account row shown by the loaded relationship becomes an exchange row. The file is
    // written before anything is printed, so a failed write prints no success line.
    Session session = openSession(ctx, o);
    const auto list = ChartRelationship::load(session.connection(), requireYearChart(session));
    const auto rows = relations::exchangeRowsOf(list, list.rowsShown({}));
    const std::filesystem::path file = pathFromUtf8(o.file);
    relations::writeExchangeFile(file, rows);
    // The reported count comes from the packet built from these rows, so it is the number of rows
    // that packet holds rather than rows.size().
    const std::size_t written = relations::exchangePacket(rows).rowCount();
    std::cout << "Arquivo: " << pathToUtf8(file) << '\n'
              << "Salvo com Sucesso! " << written
              << (written == 1 ? " conta relacionada.\n" : " contas relacionadas.\n");
    return kExitSuccess;
}

// A code that is empty or only blanks prints as "(vazio)", so a refused or cleared code stays
// visible. For example, "  " prints as (vazio).
std::string codeText(const std::string& code) {
    return trim(code).empty() ? "(vazio)" : terminalLine(code);
}

// The file is checked and read before the session opens, so a wrong path or an unreadable file
// fails without touching the installation.
int runImportar(const Context& ctx, const RelacionamentoOptions& o) {
    const std::filesystem::path file = pathFromUtf8(o.file);
    // The error_code overload makes an inaccessible path count as "not a regular file" and report
    // "não encontrado", instead of throwing filesystem_error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw UserError("Arquivo não encontrado: " + o.file);
    const auto fileRows = relations::readExchangeFile(file);

    Session session = openSession(ctx, o);
    auto list = ChartRelationship::load(session.connection(), requireYearChart(session));
    // Rows of the file that match a shown account are applied to the list in memory. Rows whose
    // code is refused and rows with no local account are returned apart, for the report.
    const auto applied = relations::applyExchangeRows(list, fileRows, list.rowsShown({}));
    std::cout << applied.applied << " de " << fileRows.size()
              << (fileRows.size() == 1 ? " linha do arquivo aplicada.\n"
                                       : " linhas do arquivo aplicadas.\n");
    // The save runs even when no line was applied. Its result has three parts: a whole-save error,
    // failures of single rows, and rows kept out with a reason.
    const auto saved = list.save(session.connection());
    std::cout << saved.summary() << '\n';
    if (saved.result.error)
        std::cout << "  " << terminalText(*saved.result.error, "  ") << '\n';
    for (const auto& failure : saved.result.failures) {
        std::cout << "  " << terminalLine(list.balco(failure.row)) << ": "
                  << db::describeFailure(failure.failure);
        if (!failure.dbMessage.empty())
            std::cout << " (" << terminalLine(failure.dbMessage) << ')';
        std::cout << '\n';
    }
    for (std::size_t row : saved.keptOut)
        std::cout << "  " << terminalLine(list.balco(row)) << ": "
                  << terminalLine(list.keptOutReason(row)) << '\n';
    for (const auto& row : applied.refused)
        std::cout << "  " << terminalLine(row.balco) << ": código " << codeText(row.sigfis)
                  << " recusado (conta sintética ou código maior que o campo)\n";
    for (const auto& row : applied.unmatched)
        std::cout << "  " << terminalLine(row.balco)
                  << ": conta inexistente no plano de contas local\n";

    // A whole-save error gives exit 2 no matter what else happened. Otherwise the exit is 0 only
    // when the save committed and no row was kept out, refused or unmatched. For example, 10 lines
    // with 9 applied, 1 unmatched and a committed save give exit 1.
    if (saved.result.error)
        return kExitInvalid;
    const bool allWritten = saved.result.committed && saved.keptOut.empty() &&
                            applied.refused.empty() && applied.unmatched.empty();
    return allWritten ? kExitSuccess : kExitFindings;
}

// --- automatico ------------------------------------------------------------------------------

std::string oldCodeText(const std::optional<std::string>& code) {
    // An account that had no code before (nullopt) prints as "(vazio)", the same as a blank code.
    return codeText(code.value_or(""));
}

// The planned changes are printed before --simular is checked, so a simulation and a real run show
// the same list.
int runAutomatico(const Context& ctx, const RelacionamentoOptions& o) {
    Session session = openSession(ctx, o);
    const CourtTable chart = requireYearChart(session);
    const auto accounts = relations::loadLocalAccounts(session.connection());
    const auto plan = relations::planAutomaticRelationship(accounts, chart);
    for (const auto& change : plan)
        std::cout << terminalLine(change.balco) << ": " << oldCodeText(change.oldCode) << " -> "
                  << terminalLine(change.newCode) << '\n';
    // Only accounts of type "A" with no match in the court chart are counted. This count is only
    // reported: it changes neither the plan nor the exit code.
    std::size_t unmatched = 0;
    for (const auto& account : accounts)
        if (account.tipo == "A" && !relations::matchCourtAccount(account.balco, chart))
            ++unmatched;
    if (unmatched > 0)
        std::cout << unmatched
                  << (unmatched == 1 ? " conta analítica sem correspondência única"
                                     : " contas analíticas sem correspondência única")
                  << ": relacione manualmente.\n";

    // With nothing to change the exit is 0, even when unmatched accounts were just reported.
    if (plan.empty()) {
        std::cout << "Nenhuma conta a correlacionar.\n";
        return kExitSuccess;
    }
    // A simulation that has changes to make exits with 1, so scripts can tell that work is
    // pending.
    if (o.simulate) {
        std::cout << plan.size()
                  << (plan.size() == 1 ? " conta seria correlacionada"
                                       : " contas seriam correlacionadas")
                  << " (simulação: nada foi gravado).\n";
        return kExitFindings;
    }
    // The whole plan is written in one call. On commit, the number of rows written is reported.
    const auto result = relations::applyAutomaticRelationship(session.connection(), plan);
    if (result.committed) {
        std::cout << "Correlação Efetuada com Sucesso: " << result.rowsWritten
                  << (result.rowsWritten == 1 ? " conta correlacionada.\n"
                                              : " contas correlacionadas.\n");
        return kExitSuccess;
    }
    std::cout << db::saveSummary(result) << '\n';
    if (result.error)
        std::cout << "  " << terminalText(*result.error, "  ") << '\n';
    for (const auto& failure : result.failures) {
        // failure.row is an index into plan, which is how the failed account's balco is found.
        std::cout << "  " << terminalLine(plan[failure.row].balco) << ": "
                  << db::describeFailure(failure.failure);
        if (!failure.dbMessage.empty())
            std::cout << " (" << terminalLine(failure.dbMessage) << ')';
        std::cout << '\n';
    }
    // Without a whole-save error the save did not commit because of row failures, and that is a
    // finding (exit 1). A whole-save error gives exit 2.
    return result.error ? kExitInvalid : kExitFindings;
}

// Each leaf gets its own --pasta-programa, all bound to the same shared field. Fallthrough is off,
// so an unknown argument is an error of the leaf.
CLI::App* addLeaf(CLI::App* group, const char* name, const char* description,
                  RelacionamentoOptions& o) {
    auto* cmd = group->add_subcommand(name, description);
    // Every argument after the command is the command's.
    cmd->fallthrough(false);
    cmd->add_option("--pasta-programa", o.programFolder, "Pasta do programa (ZEPH.INI)");
    return cmd;
}

} // namespace

void addRelacionamentoCommand(CLI::App& app, Context& ctx) {
    auto* group = app.add_subcommand("relacionamento",
                                     "Relacionamentos dos códigos locais com os códigos do TCE");
    // Exactly one leaf must be named. The group alone has no callback and would do nothing.
    group->require_subcommand(1);
    auto o = std::make_shared<RelacionamentoOptions>();

    auto* pendencias = addLeaf(group, "pendencias",
                               "Lista os códigos locais que a geração acusaria como sem "
                               "relacionamento válido",
                               *o);
    pendencias->add_flag("--csv", o->csv, "Saída em CSV (RFC 4180, UTF-8)");
    pendencias->footer("Saída: 0 nenhuma pendência; 1 há pendências; 2 instalação ou plano de "
                       "contas do TCE não encontrado.");

    auto* exportar =
        addLeaf(group, "exportar",
                "Grava o relacionamento do plano de contas num arquivo XML de troca", *o);
    exportar->add_option("arquivo", o->file, "Arquivo XML a gravar")->required();
    exportar->footer("Grava uma linha por conta com código do TCE (campos BALCO, SIGFIS e "
                     "SEQTCE).\nSaída: 0 gravado; 2 falha.");

    auto* importar = addLeaf(group, "importar",
                             "Aplica um arquivo de troca ao plano de contas e grava como o "
                             "botão Salvar",
                             *o);
    importar->add_option("arquivo", o->file, "Arquivo XML ou binário (campos BALCO e SIGFIS)")
        ->required();
    importar->footer("Só grava as contas analíticas alteradas cujo código existe no plano do "
                     "TCE do exercício; tudo ou nada.\nSaída: 0 tudo gravado; 1 alguma linha "
                     "não gravada; 2 falha.");

    auto* automatico = addLeaf(group, "automatico",
                               "Correlaciona as contas analíticas pelo prefixo do código", *o);
    automatico->add_flag("--simular", o->simulate, "Mostra as alterações sem gravar");
    automatico->footer("Mostra cada alteração (conta: antigo -> novo); um código existente é "
                       "substituído.\nSaída: 0 gravado ou nada a fazer; 1 alterações simuladas "
                       "ou contas alteradas em outra estação (nada gravado); 2 falha.");

    // The callbacks hold ctx by reference, so ctx must outlive the parse. They hold the options by
    // shared_ptr, which keeps the options alive for as long as the callbacks exist.
    pendencias->callback([&ctx, o] { ctx.exitCode = runPendencias(ctx, *o); });
    exportar->callback([&ctx, o] { ctx.exitCode = runExportar(ctx, *o); });
    importar->callback([&ctx, o] { ctx.exitCode = runImportar(ctx, *o); });
    automatico->callback([&ctx, o] { ctx.exitCode = runAutomatico(ctx, *o); });
}

} // namespace tcerj::cli
