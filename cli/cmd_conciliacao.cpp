// `tcerj conciliacao gerar|listar|excluir` and `tcerj regularizacao gerar`: the bank
// reconciliation register of an entity and month, as the window "Conciliações Bancárias e
// Regularizações" keeps it, with the same rules and messages. Nothing is asked on the
// terminal: running the command is the answer to the window's question.
//
// Exit codes: 0 done (listed, generated, deleted); 2 invalid input, the installation could not
// be read, or the register refused or failed (a locked month, a row that could not be
// written; each is named).
#include "app/session.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "common/error.h"
#include "params/datapacket.h"
#include "params/packet_listing.h"
#include "registers/reconciliation_register.h"

#include <charconv>
#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

using registers::RegisterOutcome;

// Options shared by all four register actions. relatedOnly is offered only by the generate actions
// and csv only by listar.
struct RegisterOptions {
    std::optional<std::string> programFolder;
    std::string entity;
    std::string month;
    bool relatedOnly = false;
    bool csv = false;
};

// The four things a subcommand can do. runRegister dispatches on it after one shared set of
// checks.
enum class RegisterAction { GenerateReconciliation, GenerateRegularisation, List, Delete };

// Decimal digits only ("08" is August, not a malformed octal number).
std::optional<int> number(const std::string& text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

struct Choice {
    int entity = 0;
    int month = 0;
};

// The month is checked before the entity, so when both are bad only the month error is shown.
// Example: "13" throws, "3" and "03" both give 3.
Choice checkOptions(const RegisterOptions& o) {
    const auto month = number(o.month);
    if (!month || *month < 1 || *month > 12)
        throw UserError("Mês inválido: " + terminalLine(o.month) + " (use 01 a 12)");
    const auto entity = number(o.entity);
    if (!entity)
        throw UserError("Entidade inválida: " + terminalLine(o.entity) +
                        " (use o código da entidade, ou 0 para todas)");
    return {*entity, *month};
}

// Success goes to stdout unprefixed. A refusal goes to stderr behind the message title and maps to
// exit code 2.
int report(const RegisterOutcome& outcome) {
    auto& out = outcome.ok ? std::cout : std::cerr;
    const std::string prefix = outcome.ok ? "" : outcome.message.title + ": ";
    out << prefix << terminalText(outcome.fullText(), "    ") << '\n' << std::flush;
    return outcome.ok ? kExitSuccess : kExitInvalid;
}

// An absent value becomes an empty cell, so a null field still fills its column in the listing.
std::string text(const std::optional<std::string>& v) {
    return v ? terminalLine(*v) : std::string();
}
std::string text(const std::optional<std::int64_t>& v) {
    return v ? std::to_string(*v) : std::string();
}
std::string text(const std::optional<Date>& v) {
    return v ? v->toBrazilian() : std::string();
}
std::string text(const std::optional<Decimal>& v) {
    return v ? v->format(2, ',', '.') : std::string();
}

// Both tables of the month in one list: the reconciliation rows, then the regularisations
// (their SEQUENCIAL is the number of the reconciliation they point to).
DataPacket monthPacket(const registers::RegisterMonth& month) {
    // All thirteen columns are strings of width 255, so rows from both tables fit one layout;
    // TABELA tells them apart.
    const char* names[] = {
        "TABELA", "SEQUENCIAL", "ORIGEM",         "REG_ORIGEM",     "EMPRESA", "DATA",     "CONTA",
        "TIPO",   "UNIDADE",    "CONTA_CONTABIL", "CONTA_CORRENTE", "VALOR",   "DESCRICAO"};
    std::vector<FieldDef> fields;
    for (const char* n : names)
        fields.push_back(stringField(n, 255));
    DataPacket packet(fields);
    // Each call must pass one value per name above, in the same order.
    const auto add = [&](const std::vector<std::string>& values) {
        const auto row = packet.appendRow();
        for (std::size_t i = 0; i < values.size(); ++i)
            packet.setValue(row, i, Cell(values[i]));
    };
    for (const auto& r : month.reconciliation)
        add({"CONCILIACAO", text(r.sequencial), text(r.origem), text(r.regOrigem), text(r.empresa),
             text(r.dataLanc), text(r.conta), text(r.tipo), text(r.unidade), text(r.contaContabil),
             text(r.contaCorrente), text(r.valor), text(r.descricao)});
    // Regularisation fields fill the shared columns: seqConcilia in SEQUENCIAL, competReg in DATA,
    // contaReg in CONTA, nome in DESCRICAO, and UNIDADE is left empty.
    for (const auto& r : month.regularisation)
        add({"REGULARIZACAO", text(r.seqConcilia), terminalLine(r.origem),
             std::to_string(r.regOrigem), text(r.empresa), text(r.competReg), text(r.contaReg),
             text(r.tipo), "", text(r.contaContabil), text(r.contaCorrente), text(r.valor),
             text(r.nome)});
    return packet;
}

// The options are validated before the session is opened. Both generate actions load the court
// chart of the session's fiscal year from the data folder.
int runRegister(RegisterAction action, const RegisterOptions& o,
                const std::filesystem::path& programFolder) {
    const Choice c = checkOptions(o);
    Session session = Session::open(ZephIni(programFolder));
    for (const auto& note : session.openingNotes())
        std::cerr << "Aviso: " << terminalLine(note) << '\n';
    registers::ReconciliationRegister reg(session.connection(), session.fiscalYear());
    switch (action) {
    case RegisterAction::GenerateReconciliation:
    case RegisterAction::GenerateRegularisation: {
        const auto chart = registers::CourtChart::load(session.dataFolder(), session.fiscalYear());
        return report(action == RegisterAction::GenerateReconciliation
                          ? reg.generateReconciliation(chart, c.entity, c.month, o.relatedOnly)
                          : reg.generateRegularisation(chart, c.entity, c.month, o.relatedOnly));
    }
    case RegisterAction::Delete:
        return report(reg.deleteMonth(c.entity, c.month));
    // Listing always exits 0, even when the month has no rows.
    case RegisterAction::List: {
        const auto month = reg.load(c.entity, c.month);
        const DataPacket packet = monthPacket(month);
        if (o.csv)
            std::cout << csvListing(packet);
        else
            std::cout << alignedListing(packet) << month.reconciliation.size()
                      << " registros de conciliação, " << month.regularisation.size()
                      << " de regularização.\n";
        std::cout << std::flush;
        return kExitSuccess;
    }
    }
    // Reached only if action holds a value outside the four cases.
    return kExitInvalid;
}

// Shown on both parent commands and on every subcommand.
constexpr const char* kFooter =
    "Nada é perguntado no terminal: o comando já é a resposta à pergunta da janela. Os "
    "números (SEQUENCIAL) são por entidade e nunca se repetem nela; um mês travado no Diário "
    "que já tem registros não é gerado de novo nem excluído.\nSaída: 0 feito; 2 entrada "
    "inválida, instalação não encontrada, mês travado ou falha na gravação (cada registro que "
    "falhou é dito).";

// Each subcommand gets its own options object, shared with its callback, so two subcommands never
// share parsed values.
void addAction(CLI::App* parent, Context& ctx, const char* name, const char* description,
               RegisterAction action) {
    auto* cmd = parent->add_subcommand(name, description);
    cmd->fallthrough(false);
    cmd->footer(kFooter);
    auto o = std::make_shared<RegisterOptions>();
    cmd->add_option("--pasta-programa", o->programFolder, "Pasta do programa (ZEPH.INI)");
    cmd->add_option("--entidade", o->entity, "Código da entidade (0 = todas)")->required();
    cmd->add_option("--mes", o->month, "Mês do exercício, 01 a 12")->required();
    if (action == RegisterAction::GenerateReconciliation ||
        action == RegisterAction::GenerateRegularisation)
        cmd->add_flag("--somente-relacionadas", o->relatedOnly,
                      "Não Exportar Contas sem Relacionamento: só as contas bancárias cuja conta "
                      "contábil tem código do TCE");
    if (action == RegisterAction::List)
        cmd->add_flag("--csv", o->csv, "Saída em CSV (RFC 4180, UTF-8)");
    // A copy of ctx lets this subcommand's --pasta-programa override the global one without
    // changing the shared context; only exitCode is written back.
    cmd->callback([&ctx, o, action] {
        Context local = ctx;
        if (o->programFolder)
            local.programFolderOption = o->programFolder;
        ctx.exitCode = runRegister(action, *o, local.programFolder());
    });
}

} // namespace

// Both parents require exactly one subcommand; regularizacao offers only gerar.
void addConciliacaoCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("conciliacao", "Conciliação bancária do mês (CONCILIACAO_RJ)");
    cmd->require_subcommand(1);
    cmd->footer(kFooter);
    addAction(cmd, ctx, "gerar",
              "Gera a conciliação do mês (CONCILIA_TCE), substituindo a do mês da entidade",
              RegisterAction::GenerateReconciliation);
    addAction(cmd, ctx, "listar", "Lista a conciliação e a regularização do mês",
              RegisterAction::List);
    addAction(cmd, ctx, "excluir",
              "Exclui a conciliação e a regularização do mês (Excluir Registros)",
              RegisterAction::Delete);

    auto* reg = app.add_subcommand("regularizacao",
                                   "Regularização da conciliação do mês (REGULARIZACAO_RJ)");
    reg->require_subcommand(1);
    reg->footer(kFooter);
    addAction(reg, ctx, "gerar",
              "Gera a regularização do mês (REGULARIZA_TCE), substituindo a do mês da entidade",
              RegisterAction::GenerateRegularisation);
}

} // namespace tcerj::cli
