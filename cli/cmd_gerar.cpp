// `tcerj gerar`: the generation form on the command line. Options not given come from
// TCERJPARAM.INI as the form loads them, the form's checks run with its messages, the
// settings are saved as the form saves them, and the run reports to the terminal.
//
// Exit codes: 0 generated without errors; 1 generated, with errors in the log; 2 invalid
// input or the generation could not start (or failed); 3 stopped by the ledger lock before
// a month, or cancelled.
#include "app/session.h"
#include "cli/commands.h"
#include "cli/terminal_dialogs.h"
#include "common/date_routines.h"
#include "common/file_routines.h"
#include "common/text_filters.h"
#include "common/utf8.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_checks.h"
#include "sigfis/generation_run.h"
#include "sigfis/generation_settings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace tcerj::cli {
namespace {

using namespace tcerj::sigfis;

constexpr int kExitSuccess = 0;
constexpr int kExitWithErrors = 1;
constexpr int kExitInvalid = 2;
constexpr int kExitStopped = 3;

struct GerarOptions {
    std::optional<std::string> pastaPrograma;
    std::optional<std::string> mes;
    std::optional<std::string> entidade;
    std::optional<std::string> unidade;
    std::optional<std::string> saida;
    std::optional<std::string> destino;
    std::optional<std::string> responsavel;
    std::optional<std::string> cpf;
    std::optional<std::string> inicioMandato;
    std::optional<std::string> arquivos;
    std::optional<std::string> somenteRelacionadas;
    bool semLicitacao = false;
    std::optional<std::string> somentePreenchidos;
    std::optional<std::string> contacontMes;
    std::optional<std::string> paralelo;
};

// --- reading the options ---------------------------------------------------------------

int parseMonth(const std::string& text) {
    const std::string t = trim(text);
    if (!t.empty() && t.size() <= 2 && digitsOnly(t) == t) {
        const int month = std::stoi(t);
        if (month >= 1 && month <= kAllMonths)
            return month;
    }
    throw UserError("Mês inválido em --mes: \"" + text +
                    "\" (use 01 a 12, ou 13 para todos os meses até o mês finalizado).");
}

bool parseYesNo(const std::string& text, const char* option) {
    // UpperAscii leaves the accented letter as typed: "não", "NãO" and "NÃO" all say no.
    const std::string t = upperAscii(trim(text));
    if (t == "SIM" || t == "S")
        return true;
    if (t == "NAO" || t == "NãO" || t == "NÃO" || t == "N")
        return false;
    throw UserError(std::string("Valor inválido em ") + option + ": \"" + text +
                    "\" (use sim ou nao).");
}

// 1 yes, 0 no, -1 not given.
int yesNoOption(const std::optional<std::string>& value, const char* option) {
    return value ? (parseYesNo(*value, option) ? 1 : 0) : -1;
}

std::string checkedTermStart(const std::string& text) {
    const std::string t = trim(text);
    // The form's date field takes only dd/mm/yyyy; an empty one is left empty.
    if (t.empty() || (t.size() == 10 && t[2] == '/' && t[5] == '/' && Date::parseBrazilian(t)))
        return t;
    throw UserError("Data inválida em --inicio-mandato: \"" + text + "\" (use dd/mm/aaaa).");
}

std::string availableFileNames() {
    std::string names;
    for (const auto& entry : writerCatalog())
        if (entry.available())
            names += (names.empty() ? "" : ", ") + std::string(entry.fileName);
    return names.empty() ? "nenhum nesta versão" : names;
}

// Every file whose writer exists, or the files named; a name that cannot be generated
// is refused before anything starts.
std::set<std::string> selectFiles(const std::optional<std::string>& list) {
    std::set<std::string> selected;
    if (!list) {
        for (const auto& entry : writerCatalog())
            if (entry.available())
                selected.insert(upperAscii(entry.fileName));
        return selected;
    }
    std::string_view rest = *list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string name = trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (name.empty())
            continue;
        const CatalogEntry* entry = findCatalogEntry(name);
        if (entry == nullptr)
            throw UserError("Arquivo desconhecido em --arquivos: \"" + name +
                            "\". Arquivos disponíveis: " + availableFileNames() + ".");
        const std::string file(entry->fileName);
        switch (entry->listing) {
        case Listing::Payroll:
            throw UserError("O arquivo \"" + file +
                            "\" é da folha de pagamento e não é gerado por este sistema.");
        case Listing::Works:
            throw UserError("O arquivo \"" + file + "\" está vetado e não é gerado.");
        case Listing::Unlisted:
            throw UserError("O arquivo \"" + file + "\" não é gerado por este sistema.");
        case Listing::Selectable:
            break;
        }
        if (!entry->available())
            throw UserError("O arquivo \"" + file +
                            "\" ainda não pode ser gerado nesta versão do programa. Arquivos "
                            "disponíveis: " +
                            availableFileNames() + ".");
        selected.insert(upperAscii(file));
    }
    return selected;
}

// As the form's folder button: a folder always ends in a separator.
std::string withFinalSeparator(std::string folder) {
    if (trim(folder).empty())
        return folder;
    const char last = folder.back();
    if (last != '/' && last != static_cast<char>(std::filesystem::path::preferred_separator))
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    return folder;
}

const char* optionOf(FormField field) {
    switch (field) {
    case FormField::CboMes:
        return "--mes";
    case FormField::EdNome:
        return "--responsavel";
    case FormField::EdCPF:
        return "--cpf";
    case FormField::EdCaminho:
        return "--saida";
    case FormField::EdEmpresa:
        return "--entidade";
    case FormField::EdDestino:
        return "--destino";
    case FormField::EdUnidade:
        return "--unidade";
    case FormField::None:
        break;
    }
    return nullptr;
}

// --- the terminal while the run goes --------------------------------------------------

// Ctrl+C asks the run to stop as "Cancelar" does: the file being written is finished and
// no later one begins. A second Ctrl+C ends the program at once (the handler resets).
std::atomic<WriterContext*> g_cancelTarget{nullptr};
static_assert(std::atomic<WriterContext*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int) {
    if (WriterContext* frame = g_cancelTarget.load())
        frame->cancel(); // atomic stores only
    static const char notice[] =
        "\nCancelando: o arquivo em andamento será concluído (Ctrl+C de novo encerra já).\n";
    const auto written = write(STDERR_FILENO, notice, sizeof notice - 1);
    (void)written;
}

class InterruptGuard {
public:
    explicit InterruptGuard(WriterContext& frame) {
        // Started with Ctrl+C ignored (in the background, under nohup): leave it so.
        struct sigaction current {};
        sigaction(SIGINT, nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            return;
        installed_ = true;
        g_cancelTarget = &frame;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptGuard() {
        if (!installed_)
            return;
        sigaction(SIGINT, &previous_, nullptr);
        g_cancelTarget = nullptr;
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    bool installed_ = false;
    struct sigaction previous_ {};
};

std::string cut(std::string_view text, std::size_t width) {
    const std::u32string cps = utf8::decode(text);
    if (cps.size() <= width)
        return std::string(text);
    return utf8::encode(std::u32string_view(cps).substr(0, width));
}

std::size_t terminalWidth() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 10)
        return size.ws_col;
    return 80;
}

// Progress on one line of standard error, redrawn in place, only on a terminal; warnings
// as lines of their own.
class TerminalEvents : public GenerationEvents {
public:
    explicit TerminalEvents(bool interactive) : interactive_(interactive) {}

    void monthStarted(int /*month*/, const std::string& waitingText) override {
        waiting_ = waitingText;
        title_.clear();
        errors_ = 0;
        draw(true);
    }
    void monthFinished(int /*month*/) override { clearLine(); }
    void statusChanged(const std::string& title) override {
        if (title == title_)
            return;
        title_ = title;
        draw(true);
    }
    void progressChanged(const Progress& progress) override {
        progress_ = progress;
        draw(false);
    }
    void errorLogged(const ErrorRow& /*row*/, int runErrorCount) override {
        errors_ = runErrorCount;
    }
    void warning(const UserMessage& message) override {
        clearLine();
        std::cerr << message.title << ": " << terminalText(message.text, "    ") << std::endl;
        draw(true);
    }
    void clearLine() {
        if (interactive_ && drawn_) {
            std::cerr << "\r\033[K" << std::flush;
            drawn_ = false;
        }
    }

private:
    void draw(bool force) {
        if (!interactive_)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - lastDraw_ < std::chrono::milliseconds(100))
            return;
        lastDraw_ = now;
        std::string line = waiting_ + " [" + std::to_string(progress_.overall) + "/" +
                           std::to_string(progress_.overallMaximum) + "]";
        if (!title_.empty()) {
            line += " " + title_;
            if (progress_.partMaximum > 0)
                line += " (" + std::to_string(progress_.part) + "/" +
                        std::to_string(progress_.partMaximum) + ")";
            else if (progress_.partMaximum == Progress::kUnknownRows)
                line += " (" + std::to_string(progress_.part) + ")";
        }
        if (errors_ > 0)
            line += " - " + WriterContext::errorCountLabel(errors_);
        std::cerr << "\r\033[K" << cut(line, terminalWidth() - 1) << std::flush;
        drawn_ = true;
    }

    bool interactive_;
    bool drawn_ = false;
    std::string waiting_;
    std::string title_;
    Progress progress_;
    int errors_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
};

// --- the report ------------------------------------------------------------------------

std::string stateText(const FileEntry& entry) {
    switch (entry.state) {
    case FileState::Filling:
        return "Sendo Preenchido";
    case FileState::Written:
        return "Gerado com Sucesso";
    case FileState::WithErrors:
        return "Dados incorretos no arquivo: " + entry.errors;
    case FileState::Empty:
        return "Nenhuma Informação Encontrada";
    }
    return {};
}

std::string pad(const std::string& text, std::size_t width, bool right) {
    const std::size_t length = utf8::length(text);
    const std::string fill(width > length ? width - length : 0, ' ');
    return right ? fill + text : text + fill;
}

void printFileTable(std::ostream& out, const std::vector<FileEntry>& files) {
    const std::vector<std::string> heads = {"Arquivo", "Tipo de Arquivo", "Registros", "Tamanho",
                                            "Status"};
    const std::vector<bool> right = {false, false, true, true, false};
    std::vector<std::vector<std::string>> rows;
    for (const auto& f : files)
        rows.push_back({f.file, f.title, f.records, f.size, stateText(f)});
    std::vector<std::size_t> widths;
    for (const auto& h : heads)
        widths.push_back(utf8::length(h));
    for (const auto& r : rows)
        for (std::size_t i = 0; i < r.size(); ++i)
            widths[i] = std::max(widths[i], utf8::length(r[i]));
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                text += "  ";
            // The last column is not padded: no trailing spaces.
            text += i + 1 == cells.size() ? cells[i] : pad(cells[i], widths[i], right[i]);
        }
        out << text << '\n';
    };
    line(heads);
    std::vector<std::string> rules;
    for (auto w : widths)
        rules.push_back(std::string(w, '-'));
    line(rules);
    for (const auto& r : rows)
        line(r);
}

void printErrors(std::ostream& out, const std::vector<ErrorRow>& errors) {
    // Grouped by file in the order the files first logged, each row with its solution.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const ErrorRow*>> byFile;
    for (const auto& e : errors) {
        auto& group = byFile[e.tipo];
        if (group.empty())
            order.push_back(e.tipo);
        group.push_back(&e);
    }
    out << "Erros (" << errors.size() << "):\n";
    for (const auto& file : order) {
        out << "  " << file << '\n';
        for (const ErrorRow* e : byFile[file]) {
            out << "    [" << e->id << "] " << terminalText(e->erro, "       ") << '\n';
            out << "       Solução: " << terminalText(e->solucao, "       ") << '\n';
        }
    }
}

void printMonth(std::ostream& out, const MonthResult& month) {
    out << monthFolderName(month.month) << ": " << pathToUtf8(month.folder) << '\n';
    if (month.files.empty())
        out << "Nenhum arquivo gerado.\n";
    else
        printFileTable(out, month.files);
    if (!month.errors.empty())
        printErrors(out, month.errors);
    out << '\n';
}

int exitCodeOf(const RunOutcome& outcome) {
    if (outcome.end != RunEnd::Completed)
        return kExitStopped;
    return outcome.success() ? kExitSuccess : kExitWithErrors;
}

void printConclusion(std::ostream& out, const RunOutcome& outcome, int month,
                     const std::string& root, const std::filesystem::path& programFolder) {
    if (outcome.end == RunEnd::Cancelled) {
        out << "Geração cancelada: o arquivo em andamento foi concluído e os seguintes não "
               "foram gerados.\n";
    } else if (outcome.end == RunEnd::StoppedByLock) {
        out << "Nenhum arquivo gerado: o Diário não está finalizado até o fim do mês "
            << monthItem(outcome.lockStoppedAt)
            << ". Finalize o período no Sistema \"DIARIO/RAZÃO\".\n";
    } else {
        if (month == kAllMonths && outcome.lockStoppedAt != 0)
            out << "Meses gerados até o mês finalizado: " << monthItem(outcome.lockStoppedAt - 1)
                << ".\n";
        if (outcome.success())
            out << "Operação Concluida com Sucesso!\n\nArquivos Gerados em: " << root << '\n';
        else
            out << "Arquivos Gerados Com Erro! Confira os erros acima (log do último mês em "
                << pathToUtf8(programFolder / kErrorLogFile) << ").\n";
    }
}

// --- the command -------------------------------------------------------------------------

// The options that can be judged without the database: each one checked, or not given.
struct CheckedOptions {
    int month = 0;         // 0: not given
    int relacionadas = -1; // -1: not given, else 0 or 1
    int preenchidos = -1;
    int contacontMes = -1;
    std::optional<std::string> inicioMandato;
    std::set<std::string> files;
    int workers = 1;
};

// Independent writers run on this many connections at once; the cores by default.
int workersOption(const std::optional<std::string>& text) {
    if (!text)
        return defaultWorkerCount();
    const std::string value = trim(*text);
    const bool digits = !value.empty() && value.size() <= 2 && digitsOnly(value) == value;
    const int n = digits ? std::stoi(value) : 0;
    if (n < 1 || n > 32)
        throw UserError("--paralelo deve ser um número de 1 a 32 (conexões ao mesmo tempo).");
    return n;
}

CheckedOptions checkOptions(const GerarOptions& o) {
    CheckedOptions c;
    c.month = o.mes ? parseMonth(*o.mes) : 0;
    c.relacionadas = yesNoOption(o.somenteRelacionadas, "--somente-relacionadas");
    c.preenchidos = yesNoOption(o.somentePreenchidos, "--somente-preenchidos");
    c.contacontMes = yesNoOption(o.contacontMes, "--contacont-mes");
    if (o.inicioMandato)
        c.inicioMandato = checkedTermStart(*o.inicioMandato);
    c.files = selectFiles(o.arquivos);
    c.workers = workersOption(o.paralelo);
    return c;
}

// What the form would show: the settings file, then what was typed over it.
void applyOptions(GenerationSettings& s, const GerarOptions& o, const CheckedOptions& c) {
    if (c.month != 0)
        s.setMonth(c.month);
    if (o.responsavel)
        s.nome = *o.responsavel;
    if (o.cpf)
        s.cpf = *o.cpf;
    if (c.inicioMandato)
        s.data = *c.inicioMandato;
    if (o.saida)
        s.caminho = *o.saida;
    s.caminho = withFinalSeparator(s.caminho);
    if (o.unidade)
        s.unidade = *o.unidade;
    if (o.entidade)
        s.codEnt = *o.entidade;
    if (o.destino)
        s.codDestino = *o.destino;
    if (c.relacionadas >= 0)
        s.relaciona = c.relacionadas == 1;
    if (c.preenchidos >= 0)
        s.cheio = c.preenchidos == 1;
    if (c.contacontMes >= 0)
        s.contaContMes = c.contacontMes == 1;
}

FiltrosTela filtrosOf(const GenerationSettings& s, bool semLicitacao,
                      const std::set<std::string>& files) {
    FiltrosTela f;
    f.Empresa = s.codEnt;
    f.CboMes = s.month() ? monthItem(s.month()) : std::string();
    f.EdCaminho = pathFromUtf8(s.caminho);
    f.EdNome = s.nome;
    f.EdCPF = s.cpf;
    f.EdUnidade = s.unidade;
    f.EdDestino = trim(s.codDestino);
    f.LblNome = s.nomeEnt;
    f.EvDtInicio = s.data;
    f.ChRelaciona = s.relaciona;
    f.ChLicitacao = semLicitacao;
    f.ChCheio = s.cheio;
    f.CheckFazFiltroDataDiario = s.contaContMes;
    f.ChCNPJ = false;
    f.selectedFiles = files;
    return f;
}

RunOutcome runWithTerminal(Session& tdm, const FiltrosTela& filtros, int month, int workers) {
    TerminalEvents events(isatty(STDERR_FILENO) == 1);
    WriterContext frame(tdm, events);
    frame.filtros = filtros;
    InterruptGuard guard(frame);
    try {
        RunOutcome outcome = generateMonths(frame, month, workers);
        events.clearLine();
        return outcome;
    } catch (...) {
        events.clearLine();
        throw;
    }
}

int generate(const GerarOptions& o, const std::filesystem::path& programFolder) {
    const CheckedOptions checked = checkOptions(o);

    Session tdm = Session::open(ZephIni(programFolder));
    for (const auto& note : tdm.openingNotes())
        std::cerr << "Aviso: " << note << '\n';
    const auto dataFolder = tdm.dataFolder();
    GenerationSettings s = loadGenerationSettings(dataFolder);
    applyOptions(s, o, checked);
    const int month = s.month();
    FiltrosTela filtros = filtrosOf(s, o.semLicitacao, checked.files);

    const GenerationCheck check = checkGeneration(filtros, month, tdm);
    if (!check.passed()) {
        std::cerr << check.failure->title << ": " << terminalText(check.failure->text, "    ")
                  << '\n';
        if (const char* option = optionOf(check.field))
            std::cerr << "    (opção " << option << ")\n";
        return kExitInvalid;
    }
    filtros.Empresa = std::to_string(check.entity);
    filtros.LblNome = check.entityName;
    s.codEnt = filtros.Empresa;
    s.nomeEnt = check.entityName;
    s.codDestino = filtros.EdDestino;
    s.nomeDestino = check.destinationName;
    // Only settings that passed the checks are remembered.
    saveGenerationSettings(dataFolder, s);

    std::cout << "Entidade " << filtros.Empresa << " - " << filtros.LblNome << ", "
              << filtros.CboMes << ", exercício " << tdm.fiscalYear() << '\n';
    if (checked.files.empty())
        std::cout << "Nenhum arquivo selecionado: só as verificações do mês serão feitas.\n";
    std::cout << std::flush;

    const RunOutcome outcome = runWithTerminal(tdm, filtros, month, checked.workers);
    for (const auto& m : outcome.months)
        printMonth(std::cout, m);
    printConclusion(std::cout, outcome, month, s.caminho, programFolder);
    return exitCodeOf(outcome);
}

std::string optionsHelpFooter() {
    return "Opções não informadas vêm de TCERJPARAM.INI (gravado a cada geração, como no "
           "formulário).\nSaída: 0 gerado sem erros; 1 gerado com erros no log; 2 entrada "
           "inválida ou geração não iniciada; 3 interrompida pela trava do Diário ou cancelada.";
}

int runGerar(const Context& ctx, const std::vector<std::string>& args) {
    GerarOptions o;
    o.pastaPrograma = ctx.programFolderOption;
    CLI::App parser{"Gera os arquivos SIGFIS de um mês", "tcerj gerar"};
    parser.footer(optionsHelpFooter());
    // A later option wins, so a script's defaults can be overridden by what follows them.
    parser.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    parser.add_option("--pasta-programa", o.pastaPrograma, "Pasta do programa (ZEPH.INI)");
    parser.add_option("--mes", o.mes, "Mês de referência: 01 a 12, ou 13 (até o mês finalizado)");
    parser.add_option("--entidade", o.entidade, "Código da entidade contábil");
    parser.add_option("--unidade", o.unidade, "Código SIGFIS da unidade gestora");
    parser.add_option("--saida", o.saida, "Pasta onde as pastas MENSAL (...) são criadas");
    parser.add_option("--destino", o.destino, "Código da unidade de destino");
    parser.add_option("--responsavel", o.responsavel, "Nome do secretário responsável");
    parser.add_option("--cpf", o.cpf, "CPF do responsável");
    parser.add_option("--inicio-mandato", o.inicioMandato, "Início do mandato (dd/mm/aaaa)");
    parser.add_option("--arquivos", o.arquivos,
                      "Arquivos a gerar, separados por vírgula (padrão: todos os disponíveis)");
    parser.add_option("--somente-relacionadas", o.somenteRelacionadas,
                      "Não exportar contas sem relacionamento: sim ou nao");
    parser.add_flag("--sem-licitacao", o.semLicitacao,
                    "Não exportar o nº de licitação nos empenhos");
    parser.add_option("--somente-preenchidos", o.somentePreenchidos,
                      "Listar somente os arquivos preenchidos: sim ou nao");
    parser.add_option("--contacont-mes", o.contacontMes,
                      "ContaCont.txt somente com as contas do mês: sim ou nao");
    parser.add_option("--paralelo", o.paralelo,
                      "Arquivos gerados ao mesmo tempo, cada um em sua conexão (padrão: um "
                      "por núcleo; 1 = um de cada vez)");
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        parser.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << parser.help();
        return kExitSuccess;
    } catch (const CLI::ParseError& e) {
        std::cerr << "Erro: " << e.what() << "\n(veja tcerj gerar --help)\n";
        return kExitInvalid;
    }
    try {
        Context local = ctx;
        local.programFolderOption = o.pastaPrograma;
        return generate(o, local.programFolder());
    } catch (const std::exception& e) {
        std::cout << std::flush;
        std::cerr << "Erro: " << e.what() << '\n';
        return kExitInvalid;
    }
}

} // namespace

void addGerarCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "gerar", "Gera os arquivos SIGFIS do mês (tcerj gerar --help para as opções)");
    // The command reads its own arguments, so that every malformed one is an input error
    // (exit 2) and --help lists them.
    cmd->fallthrough(false);
    cmd->allow_extras();
    cmd->set_help_flag();
    cmd->callback([&ctx, cmd] { ctx.exitCode = runGerar(ctx, cmd->remaining()); });
}

} // namespace tcerj::cli
