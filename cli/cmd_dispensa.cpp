// `tcerj dispensa`: the register of waivers and non-competitive awards of entities without
// the purchasing module (DISPINEX, as the window "Dispensas / Inexigibilidades" keeps it), and
// `tcerj dispensa compras`: the purchasing module's homologated waivers (CADLIC) with the
// legal basis the court asks for (INCISO_TCE), as the window "Disp./Inexig. (COMPRAS)".
//
// Exit codes: 0 done; 1 `compras listar` found procurements without a legal basis (the
// waivers file then carries none for them); 2 invalid input, an installation that cannot be
// read, an entry or procurement that is not there, or a write the database refused.
#include "app/session.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_dialogs.h"
#include "cli/text_table.h"
#include "common/error.h"
#include "procurement/purchasing_waivers.h"
#include "procurement/waiver_lists.h"
#include "procurement/waiver_register.h"

#include <charconv>
#include <iostream>
#include <memory>

namespace tcerj::cli {
namespace {

// A single instance is shared by all four actions (listar, mostrar, compras listar, compras
// inciso); each action reads only its own fields, and the others keep their empty defaults.
struct WaiverOptions {
    std::optional<std::string> programFolder;
    std::string entity;
    std::string month;
    std::string code;
    bool csv = false;
    // the purchasing list's search and the basis written
    std::string number;
    std::string modality;
    std::string process;
    bool withoutBasis = false;
    std::string numlic;
    std::string basis;
};

// Decimal digits only ("08" is August, not a malformed octal number).
std::optional<std::int64_t> number(const std::string& text) {
    // std::from_chars parses base 10 only and rejects leading spaces and '+'. A leading '-' parses
    // but fails the value < 0 test. Trailing text ("8a") fails the end-pointer test, and overflow
    // fails through ec. For example "08" gives 8, and "" gives nullopt.
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Empty text means no month filter; "8" and "08" both give 8, and "13", "0" or "x" throw.
std::optional<int> monthOption(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const auto month = number(text);
    if (!month || *month < 1 || *month > 12)
        throw UserError("Mês inválido: " + terminalLine(text) + " (use 01 a 12)");
    return static_cast<int>(*month);
}

std::string dateText(const std::optional<Date>& d) {
    return d ? d->toBrazilian() : std::string();
}

std::string money(const std::optional<Decimal>& d) {
    // An absent value prints as an empty cell rather than as zero.
    return d ? d->format(2, ',', '.') : std::string();
}

// The basis without its tabs, for a line of the terminal.
std::string shown(std::string text) {
    // Trailing tabs and spaces are cut and inner tabs become spaces, e.g. "Art. 24\tII\t\t"
    // becomes "Art. 24 II".
    while (!text.empty() && (text.back() == '\t' || text.back() == ' '))
        text.pop_back();
    for (char& c : text)
        if (c == '\t')
            c = ' ';
    return text;
}

void print(const WaiverOptions& o, const TableRow& heads, const std::vector<TableRow>& rows,
           const std::vector<bool>& right, const std::string& count) {
    // The count line is printed only with the aligned table, so CSV output holds just the header
    // and rows; right is ignored for CSV.
    if (o.csv)
        std::cout << csvTable(heads, rows);
    else
        std::cout << alignedTable(heads, rows, right) << count << '\n';
    std::cout << std::flush;
}

int listEntries(const WaiverOptions& o, const std::filesystem::path& programFolder) {
    std::optional<std::int64_t> entity;
    // An empty --entidade lists all entities; any non-digit text is an error.
    if (!o.entity.empty()) {
        entity = number(o.entity);
        if (!entity)
            throw UserError("Entidade inválida: " + terminalLine(o.entity) +
                            " (use o código da entidade)");
    }
    const auto month = monthOption(o.month);
    Session session = Session::open(ZephIni(programFolder));
    procurement::WaiverRegister reg(session.connection());
    std::vector<TableRow> rows;
    for (const auto& s : reg.list(entity, month)) {
        // A modality code found in modalityItems is shown by its list text; an unknown code is
        // shown as stored.
        const auto modality = procurement::itemOfCode(procurement::modalityItems(), s.modalidade);
        rows.push_back({std::to_string(s.codigo), s.numdisp,
                        modality ? procurement::modalityItems()[*modality] : s.modalidade,
                        dateText(s.dtInicio), s.objeto, money(s.valor),
                        s.empresa ? std::to_string(*s.empresa) : std::string(),
                        std::to_string(s.suppliers)});
    }
    print(o,
          {"CÓDIGO", "Nº DISP./INEXIG.", "MODALIDADE", "DATA DISPENSA", "OBJETO", "VALOR",
           "ENTIDADE", "FORNECEDORES"},
          rows, {true, false, false, false, false, true, true, true},
          std::to_string(rows.size()) + " registro(s).");
    return kExitSuccess;
}

int showEntry(const WaiverOptions& o, const std::filesystem::path& programFolder) {
    const auto code = number(o.code);
    if (!code)
        throw UserError("Código inválido: " + terminalLine(o.code));
    Session session = Session::open(ZephIni(programFolder));
    procurement::WaiverRegister reg(session.connection());
    // A code that parses but matches no entry is reported as a UserError, giving exit 2.
    const auto entry = reg.open(*code);
    if (!entry)
        throw UserError("A Dispensa/Inexigibilidade " + std::to_string(*code) + " não existe.");
    const auto& e = *entry;
    // The basis is looked up in legalBasisItems, not in the purchasing list used by setBasis; an
    // unknown basis is shown as stored, with its tabs tidied by shown.
    const auto basis = procurement::itemOfCode(procurement::legalBasisItems(), e.balseLegal);
    const auto modality = procurement::itemOfCode(procurement::modalityItems(), e.modalidade);
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"Código", std::to_string(e.codigo)},
        {"Nº Disp/Inex.", e.numdisp},
        {"Modalidade", modality ? procurement::modalityItems()[*modality] : e.modalidade},
        {"Tipo de Fundamento", e.tipoFundam},
        {"Base Legal", shown(basis ? procurement::legalBasisItems()[*basis] : e.balseLegal)},
        {"Data Dispensa", dateText(e.dtInicio)},
        {"Objeto", e.objeto},
        {"Valor Previsto", money(e.valor)},
        {"Data Public.", dateText(e.dtPubl)},
        {"Veic. Publicação", e.veicPubl},
        {"Convênio", e.numconv ? std::to_string(*e.numconv) : std::string()},
        {"CPF Responsável", e.cpfResp},
        {"Nome Responsável", e.nomeResp},
        {"Entidade", e.empresa ? std::to_string(*e.empresa) : std::string()},
        {"Cancelada", e.cancelado == "S" ? "Sim" : "Não"},
    };
    for (const auto& [label, value] : fields)
        std::cout << label << ": " << terminalLine(value) << '\n';
    std::vector<TableRow> items;
    for (const auto& i : e.items)
        items.push_back({i.item ? std::to_string(*i.item) : "",
                         i.codif ? std::to_string(*i.codif) : "", i.cadpro,
                         i.quant ? i.quant->toPlainString() : "", money(i.valorTotal)});
    std::cout << "\nItens/Participantes\n"
              << alignedTable(
                     {"Item", "Cód.Fornec.", "Cód.Produto", "Quantidade", "Valor Total(R$)"}, items,
                     {true, true, false, true, true});
    std::vector<TableRow> certificates;
    for (const auto& c : e.certificates)
        certificates.push_back({c.codif ? std::to_string(*c.codif) : "", c.ncert, c.tipo,
                                dateText(c.dtCert), dateText(c.dtVali), c.especif});
    std::cout << "\nCertidões\n"
              << alignedTable({"Cód.Fornec.", "Certidão", "Tipo", "Data Certidão", "Data Validade",
                               "Especificação da Certidão"},
                              certificates, {true});
    std::cout << std::flush;
    return kExitSuccess;
}

int listPurchasing(const WaiverOptions& o, const std::filesystem::path& programFolder) {
    procurement::PurchasingSearch search;
    search.licitacao = o.number;
    search.modalidade = o.modality;
    // Modality is validated before the Session is opened, so bad input never touches the
    // installation.
    if (!o.modality.empty() && o.modality != "DISPENSA" && o.modality != "INEXIGIBILIDADE")
        throw UserError("Modalidade inválida: " + terminalLine(o.modality) +
                        " (use DISPENSA ou INEXIGIBILIDADE)");
    if (const auto month = monthOption(o.month))
        search.mes = (*month < 10 ? "0" : "") + std::to_string(*month);
    search.numeroModalidade = o.process;
    Session session = Session::open(ZephIni(programFolder));
    procurement::PurchasingWaivers waivers(session.connection());
    std::vector<TableRow> rows;
    std::size_t withoutBasis = 0;
    for (const auto& w : waivers.list()) {
        if (!search.matches(w))
            continue;
        // A basis that is empty or only spaces and tabs counts as missing.
        const bool none = w.incisoTce.find_first_not_of(" \t") == std::string::npos;
        // With --sem-inciso only rows without a basis are kept, so any listed row then gives exit
        // 1.
        if (o.withoutBasis && !none)
            continue;
        // Counts only rows that passed the search, so procurements filtered out never raise the
        // exit code.
        if (none)
            ++withoutBasis;
        rows.push_back({shown(w.incisoTce), w.proclic, std::to_string(w.numlic),
                        w.datae ? w.datae->date.toBrazilian() : std::string(),
                        w.numpro ? std::to_string(*w.numpro) : std::string(), w.anolic,
                        w.modalidade, w.empresa ? std::to_string(*w.empresa) : std::string()});
    }
    print(o,
          {"ARTIGO/INCISO", "NUM. LICIT.", "CÓD.LICIT.", "DATA EDITAL", "NÚM. MODALIDADE",
           "ANO LICIT.", "MODALIDADE", "EMPRESA"},
          rows, {false, false, true, false, true, false, false, true},
          std::to_string(rows.size()) + " licitação(ões); " + std::to_string(withoutBasis) +
              " sem Artigo/Inciso.");
    // Exit 1 whenever any listed procurement lacks a basis, even though the listing itself
    // succeeded.
    return withoutBasis ? kExitFindings : kExitSuccess;
}

int setBasis(const WaiverOptions& o, const std::filesystem::path& programFolder) {
    const auto numlic = number(o.numlic);
    if (!numlic)
        throw UserError("Código da licitação inválido: " + terminalLine(o.numlic));
    std::string basis;
    // "nenhum" leaves basis empty, which setLegalBasis receives and the success message reports as
    // "apagado".
    if (o.basis != "nenhum") {
        const auto code = number(o.basis);
        const auto& items = procurement::purchasingLegalBasisItems();
        // Codes below 100 are zero-padded to two digits before the lookup, e.g. "7" and "007" both
        // look up "07"; a code of 100 or more, or text that is not a number, skips the lookup and
        // is rejected.
        const auto item =
            code && *code < 100
                ? procurement::itemOfCode(items, (*code < 10 ? "0" : "") + std::to_string(*code))
                : std::nullopt;
        if (!item)
            throw UserError("Artigo/Inciso inválido: " + terminalLine(o.basis) +
                            " (use o código do item, 01 a 24 ou 26 a 42, ou nenhum)");
        // The item's text, not its code, is what is written to the procurement.
        basis = items[*item];
    }
    Session session = Session::open(ZephIni(programFolder));
    procurement::PurchasingWaivers waivers(session.connection());
    const auto outcome = waivers.setLegalBasis(*numlic, basis);
    // A refused write prints each message to stderr, indented, and returns exit 2 without
    // throwing.
    if (!outcome.ok) {
        std::cerr << "Erro: o Artigo/Inciso não foi gravado.\n";
        for (const auto& m : outcome.messages)
            std::cerr << terminalText(m.text, "    ") << '\n';
        return kExitInvalid;
    }
    std::cout << "Licitação " << *numlic << ": Artigo/Inciso "
              << (basis.empty() ? std::string("apagado") : "\"" + shown(basis) + "\"") << ".\n";
    return kExitSuccess;
}

using Runner = int (*)(const WaiverOptions&, const std::filesystem::path&);

// Each action registers its own --pasta-programa, but all of them write to the same
// o->programFolder. The callback copies ctx so that the override applies only to this run, and
// writes the result back to ctx.exitCode; ctx is captured by reference and must outlive the parse.
CLI::App* addAction(CLI::App* parent, Context& ctx, const char* name, const char* description,
                    const char* footer, Runner run, std::shared_ptr<WaiverOptions> o) {
    auto* cmd = parent->add_subcommand(name, description);
    cmd->fallthrough(false);
    cmd->footer(footer);
    cmd->add_option("--pasta-programa", o->programFolder, "Pasta do programa (ZEPH.INI)");
    cmd->callback([&ctx, o, run] {
        Context local = ctx;
        if (o->programFolder)
            local.programFolderOption = o->programFolder;
        ctx.exitCode = run(*o, local.programFolder());
    });
    return cmd;
}

} // namespace

void addDispensaCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "dispensa", "Dispensas e inexigibilidades: o cadastro (DISPINEX) e as do módulo de "
                    "compras (CADLIC)");
    // `tcerj dispensa` alone is a usage error; exactly one of listar, mostrar or compras must
    // follow.
    cmd->require_subcommand(1);
    auto o = std::make_shared<WaiverOptions>();
    auto* list = addAction(
        cmd, ctx, "listar", "Lista as dispensas/inexigibilidades do cadastro, por código",
        "Saída: 0 listadas; 2 entrada inválida ou instalação não encontrada.", listEntries, o);
    list->add_option("--entidade", o->entity, "Só as da entidade (código)");
    // This --mes and the one of `compras listar` both write o->month; here it filters by Data
    // Dispensa, there by the month of the edital.
    list->add_option("--mes", o->month, "Só as de Data Dispensa neste mês, 01 a 12");
    list->add_flag("--csv", o->csv, "Saída em CSV (RFC 4180, UTF-8)");
    auto* show = addAction(cmd, ctx, "mostrar",
                           "Mostra uma dispensa/inexigibilidade com os itens e as certidões",
                           "Saída: 0 mostrada; 2 código que não existe, entrada inválida ou "
                           "instalação não encontrada.",
                           showEntry, o);
    show->add_option("--codigo", o->code, "Código da dispensa/inexigibilidade")->required();

    auto* purchasing = cmd->add_subcommand(
        "compras", "Dispensas/inexigibilidades homologadas do módulo de compras (CADLIC)");
    // `compras` likewise needs exactly one of listar or inciso.
    purchasing->require_subcommand(1);
    auto* plist = addAction(
        purchasing, ctx, "listar",
        "Lista as licitações DIS1/INE9 homologadas até o exercício, com o Artigo/Inciso",
        "A pesquisa é a da janela: número da licitação (prefixo), modalidade, mês do edital e "
        "número na modalidade.\nSaída: 0 listadas, todas com Artigo/Inciso; 1 alguma listada "
        "sem Artigo/Inciso; 2 entrada inválida ou instalação não encontrada.",
        listPurchasing, o);
    plist->add_option("--licitacao", o->number, "Num.Licit.: começo do número (999999/99)");
    plist->add_option("--modalidade", o->modality, "DISPENSA ou INEXIGIBILIDADE");
    plist->add_option("--mes", o->month, "Mês do edital, 01 a 12");
    plist->add_option("--num-modalidade", o->process, "Núm. Modalidade");
    plist->add_flag("--sem-inciso", o->withoutBasis, "Só as que ainda não têm Artigo/Inciso");
    plist->add_flag("--csv", o->csv, "Saída em CSV (RFC 4180, UTF-8)");
    auto* basis = addAction(
        purchasing, ctx, "inciso", "Grava o Artigo/Inciso (INCISO_TCE) de uma licitação",
        "O código é o dos 41 itens da lista (01 a 24, 26 a 42); \"nenhum\" apaga.\nSaída: 0 "
        "gravado; 2 entrada inválida, licitação que não existe ou gravação recusada pela base "
        "(o motivo é dito).",
        setBasis, o);
    basis->add_option("--numlic", o->numlic, "Cód.Licit. (NUMLIC)")->required();
    // Both options are required, so setBasis always gets a code and either a basis code or
    // "nenhum".
    basis->add_option("--inciso", o->basis, "Código do Artigo/Inciso, ou nenhum")->required();
}

} // namespace tcerj::cli
