// `tcerj anexo listar` and `tcerj anexo MODELO ...`: the computed annexes printed without the
// desktop, to PDF or CSV, with the same data, frame and signature gate as the annex window.
//
// Exit codes: 0 printed; 1 nothing to print (no account found for the entity); 2 invalid
// input (a model not built, a malformed date, both or neither of --conta and
// --todas-contas), no signature record for the entity without --sem-assinaturas, or a failure
// (the installation could not be read, the file could not be written).
#include "annexes/annex_catalogue.h"
#include "annexes/bank_reconciliation.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/signatures.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "common/error.h"
#include "common/file_io.h"

#ifdef TCERJ_CLI_PDF
#include "report/paint/report_paint.h"

#include <QGuiApplication>
#endif

#include <charconv>
#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

using annexes::ReconciliationModel;

// Raw command-line text of `anexo MODELO`, kept as strings so that error messages can quote
// exactly what was typed. --conta and --todas-contas must not both be given, and one of them is
// required; printAnnex checks this.
struct AnnexOptions {
    std::optional<std::string> programFolder;
    std::string model;
    std::string entity;
    std::string start;
    std::string end;
    std::string output;
    std::optional<std::string> account;
    bool allAccounts = false;
    std::string format = "pdf";
    bool withoutSignatures = false;
};

// One printable model: the text typed on the command line, its deliberation, the description shown
// by listar, and the reconciliation layout to build.
struct AnnexEntry {
    const char* model;
    const char* deliberation;
    const char* description;
    ReconciliationModel which;
};

// printAnnex matches the typed model against these entries by exact text, so "06" is not the same
// as "6".
constexpr AnnexEntry kAnnexes[] = {
    {"6", "200/96",
     "Conciliação Bancária: por conta, os cheques não apresentados, os depósitos "
     "não creditados, os débitos e créditos do extrato não contabilizados, "
     "com o resumo dos saldos do extrato e contábil",
     ReconciliationModel::Model6},
    {"25", "277/17",
     "CONCILIAÇÃO BANCÁRIA: por conta, o saldo do extrato, os débitos (B) e "
     "créditos (C) pendentes e o saldo contábil",
     ReconciliationModel::Model25},
};

// Prints the printable models, then the whole catalogue of both deliberations with each row's
// action; it always succeeds.
int listAnnexes() {
    for (const auto& a : kAnnexes)
        std::cout << "MODELO " << a.model << " (Deliberação TCE-RJ Nº " << a.deliberation
                  << "): " << a.description << '\n';
    // The lists of "Impressão dos Anexos", row by row, with what a click on each does.
    for (const auto list : {annexes::Deliberation::D200_96, annexes::Deliberation::D277_17}) {
        std::cout << '\n' << annexes::deliberationTitle(list) << '\n';
        for (const auto& row : annexes::annexRows(list))
            std::cout << "  " << row.modelo << " - " << row.descricao << ": "
                      << annexes::describeAction(row) << '\n';
    }
    std::cout << std::flush;
    return kExitSuccess;
}

// `what` labels the message, e.g. "Data inicial inválida: ...", so the user sees which option was
// wrong.
Date dateOption(const std::string& text, const char* what) {
    const auto date = Date::parseBrazilian(text);
    if (!date)
        throw UserError(std::string(what) + " inválida: " + terminalLine(text) +
                        " (use dd/mm/aaaa)");
    return *date;
}

// Accepts only a whole non-negative decimal number: "12" gives 12 and "0" the consolidated entity.
// "", "12a", "-1", "+3" or a value too large for int throw.
int entityOption(const std::string& text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 0)
        throw UserError("Entidade inválida: " + terminalLine(text) +
                        " (use o código da entidade, ou 0 para o consolidado)");
    return value;
}

#ifdef TCERJ_CLI_PDF
// The handler found before ours, kept so quietRuntimeFolder can pass other messages on to it.
QtMessageHandler qtHandler = nullptr;

// Without a desktop session Qt says it picks a runtime folder of its own: nothing the user
// can act on, so it stays off the terminal; every other message passes.
void quietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    // Forwards to the earlier handler, or writes to stderr when there was none.
    if (qtHandler)
        qtHandler(type, context, text);
    else
        std::cerr << text.toStdString() << '\n';
}
#endif

// In builds without TCERJ_CLI_PDF this always throws, pointing the user to --formato csv.
void writePdf(const std::filesystem::path& file, const report::Report& report,
              const report::Table& table) {
#ifdef TCERJ_CLI_PDF
    // Installed before the application is created, so messages from creating it are filtered too.
    qtHandler = qInstallMessageHandler(quietRuntimeFolder);
    // Painting needs a Gui application; the offscreen platform keeps the command headless.
    std::unique_ptr<QGuiApplication> app;
    // An existing application is reused; one created here is destroyed when the function returns.
    if (!QGuiApplication::instance()) {
        // A QT_QPA_PLATFORM set by the user is kept; only an unset or empty one becomes offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication keeps a reference to argc and uses argv, so both must
        // outlive it.
        static int argc = 1;
        static char name[] = "tcerj";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    report::writeReportPdf(file, report, table);
#else
    (void)file;
    (void)report;
    (void)table;
    throw UserError("Esta compilação do tcerj não grava PDF: use --formato csv");
#endif
}

// Checks every option before the installation is opened, so bad input fails without touching the
// database. The order is model, entity, dates, account choice, format, and the first failure is
// the one reported.
int printAnnex(const AnnexOptions& o, const std::filesystem::path& programFolder) {
    const AnnexEntry* entry = nullptr;
    for (const auto& a : kAnnexes)
        if (o.model == a.model)
            entry = &a;
    if (!entry)
        throw UserError("Modelo não disponível: " + terminalLine(o.model) +
                        " (veja tcerj anexo listar)");
    int entity = entityOption(o.entity);
    const Date start = dateOption(o.start, "Data inicial");
    const Date end = dateOption(o.end, "Data final");
    // An equal start and end date is allowed.
    if (end < start)
        throw UserError("A data final é anterior à inicial");
    // The two values are equal when both --conta and --todas-contas were given or when neither
    // was, so exactly one is required.
    if (o.allAccounts == o.account.has_value())
        throw UserError("Conta precisa ser Informada. Pesquise uma Conta! (use --conta CONTA "
                        "ou --todas-contas)");
    if (o.format != "pdf" && o.format != "csv")
        throw UserError("Formato inválido: " + terminalLine(o.format) + " (use pdf ou csv)");

    Session session = Session::open(ZephIni(programFolder));
    for (const auto& note : session.openingNotes())
        std::cerr << "Aviso: " << terminalLine(note) << '\n';
    auto& connection = session.connection();

    // A typed account prints under its own entity, whatever entity was chosen.
    entity = annexes::reportEntity(connection, entity, o.account);

    // Stays empty with --sem-assinaturas, and then the request carries no signature blocks.
    std::optional<SignatureRecord> signatures;
    if (!o.withoutSignatures) {
        // Looked up with the entity code as text, after reportEntity may have changed it. A typed
        // account therefore uses its own entity's signatures.
        signatures = readSignature(session.dataFolder(), std::to_string(entity));
        if (!signatures) {
            std::cerr << "A entidade " << entity
                      << " não tem assinaturas definidas. Defina-as no programa de janelas "
                         "(\"Impressão dos Anexos\" > \"Assinaturas\") ou use "
                         "--sem-assinaturas para imprimir sem elas.\n";
            return kExitInvalid;
        }
    }

    annexes::BankAnnexRequest request;
    request.model = entry->which;
    request.entity = entity;
    request.account = o.account;
    request.start = start;
    request.end = end;
    request.fiscalYear = session.fiscalYear();
    request.signatures = signatures;
    const auto annex = annexes::buildBankReconciliationAnnex(connection, request);
    const auto& accounts = annex.accounts;
    // No accounts means exit code 1 and no file written.
    if (accounts.empty()) {
        std::cout << "Nenhuma Conta Encontrada para Essa Entidade!" << std::endl;
        return kExitFindings;
    }

    const std::filesystem::path output(o.output);
    // The CSV gets the end date as the reconciliation date and is written atomically. The PDF goes
    // through writePdf.
    if (o.format == "csv")
        writeFileAtomically(output, annexes::bankReconciliationCsv(entry->which, accounts, end));
    else
        writePdf(output, annex.report, annex.table);
    std::cout << "Gravado " << terminalLine(output.string()) << " (" << accounts.size()
              << (accounts.size() == 1 ? " conta)" : " contas)") << std::endl;
    return kExitSuccess;
}

} // namespace

// fallthrough(false) keeps options this command does not know from passing to the parent, which is
// why it declares its own --pasta-programa. The options live in a shared_ptr because the bindings
// and the callback outlive this function.
void addAnexoCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("anexo", "Imprime os anexos calculados das deliberações do "
                                            "TCE-RJ (PDF ou CSV)");
    cmd->fallthrough(false);
    auto options = std::make_shared<AnnexOptions>();

    auto* list = cmd->add_subcommand("listar", "Lista os anexos disponíveis e o que cada um faz");
    // The options of the command (--pasta-programa) are accepted after "listar" too.
    list->fallthrough();
    // ctx is captured by reference, so it must outlive argument parsing.
    list->callback([&ctx] { ctx.exitCode = listAnnexes(); });

    cmd->add_option("modelo", options->model, "Modelo do anexo (6 ou 25; veja listar)");
    cmd->add_option("--pasta-programa", options->programFolder, "Pasta do programa (ZEPH.INI)");
    cmd->add_option("--entidade", options->entity, "Código da entidade (0: consolidado)");
    cmd->add_option("--inicio", options->start, "Data inicial da referência (dd/mm/aaaa)");
    cmd->add_option("--fim", options->end,
                    "Data final da referência (dd/mm/aaaa): a data da conciliação");
    cmd->add_option("--saida", options->output, "Arquivo a gravar");
    cmd->add_option("--conta", options->account, "Conta bancária (DESCON.CONTA)");
    cmd->add_flag("--todas-contas", options->allAccounts, "Todas as contas bancárias da entidade");
    cmd->add_option("--formato", options->format, "pdf (padrão) ou csv");
    cmd->add_flag("--sem-assinaturas", options->withoutSignatures,
                  "Imprime sem os blocos de assinatura quando a entidade não os definiu");
    cmd->footer("Saída: 0 impresso; 1 nenhuma conta encontrada para a entidade; 2 entrada "
                "inválida, entidade sem assinaturas definidas (sem --sem-assinaturas) ou "
                "falha.");
    // This callback also runs when listar was chosen; returning here leaves listar's exit code in
    // place.
    cmd->callback([&ctx, cmd, options] {
        if (cmd->got_subcommand("listar"))
            return;
        // The model and the required options are checked by hand, because listar shares this
        // command and needs none of them.
        if (options->model.empty())
            throw UserError("Informe o modelo (tcerj anexo listar mostra os disponíveis)");
        for (const auto* required : {"--entidade", "--inicio", "--fim", "--saida"})
            if (cmd->count(required) == 0)
                throw UserError(std::string("Falta a opção ") + required);
        // The command's own --pasta-programa takes precedence over the global one held in ctx.
        ctx.exitCode = printAnnex(*options, resolveProgramFolder(options->programFolder
                                                                     ? options->programFolder
                                                                     : ctx.programFolderOption));
    });
}

} // namespace tcerj::cli
