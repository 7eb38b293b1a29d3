// The generation and annex benchmark. In one run, on the same trial installation (by default
// the whole year locked):
//   1. the floor: the writers' queries alone (tcerj-bench-floor);
//   2. tcerj gerar --mes 13 with every file that can be written, one worker;
//   3. the same with several workers;
// then checks that 2 and 3 wrote the same bytes and the same log; per month, the records,
// the seconds and the peak memory of 2 and 3 (from the month folders' file times and the
// memory sampled while they ran); then the bank reconciliation annex (Modelo 6, every
// account) of a small and a large entity to PDF and CSV through `tcerj anexo`, against the
// annex's queries alone, on a second installation whose last entity has thousands of bank
// accounts (kept apart: the court's ContaCont.txt query joins every entity's bank accounts,
// so they would weigh on the generation measured above). The figures go to bench/RESULTS.md. The
// generation is measured in rounds, one after the other, and the best time of each is kept: a
// shared machine's noise only ever adds time. The installation is created once and kept between
// runs.
#include "bench/child_process.h"
#include "sigfis/generation_run.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using tcerj::bench::Measured;
using tcerj::bench::runMeasured;

namespace {

// Reads a whole file into memory; a file that can't be opened gives an empty string. Here it reads
// the tools' error output and the copied error logs.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files are read in pieces, never whole: a child started from this process reports as
// its own peak memory at least this process's peak, so this one must stay small.
constexpr std::size_t kPiece = 1 << 16;

// Returns relative paths, sorted so that two trees holding the same files give equal lists. A
// missing root throws, which ends main with code 2.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// Different sizes answer at once. Otherwise the two files are compared a piece at a time, and the
// loop ends when both reads run out together.
bool sameFile(const fs::path& a, const fs::path& b) {
    if (fs::file_size(a) != fs::file_size(b))
        return false;
    std::ifstream inA(a, std::ios::binary), inB(b, std::ios::binary);
    std::string pieceA(kPiece, '\0'), pieceB(kPiece, '\0');
    while (inA && inB) {
        inA.read(pieceA.data(), kPiece);
        inB.read(pieceB.data(), kPiece);
        if (inA.gcount() != inB.gcount() ||
            pieceA.compare(0, static_cast<std::size_t>(inA.gcount()), pieceB, 0,
                           static_cast<std::size_t>(inB.gcount())) != 0)
            return false;
    }
    return true;
}

// The trees match only when they hold the same relative names and every pair of files is equal
// byte for byte.
bool sameTrees(const fs::path& a, const fs::path& b) {
    const auto files = filesUnder(a);
    if (files != filesUnder(b))
        return false;
    for (const auto& f : files)
        if (!sameFile(a / f, b / f))
            return false;
    return true;
}

// Records are lines ended by CR LF.
std::size_t recordCount(const fs::path& root) {
    // Example: "A\r\nB\r\nC" counts 2, because the last line has no CR LF; a lone LF is never
    // counted.
    std::size_t records = 0;
    std::string piece(kPiece, '\0');
    for (const auto& f : filesUnder(root)) {
        std::ifstream in(root / f, std::ios::binary);
        // previous survives piece boundaries, so a CR ending one piece and an LF starting the next
        // still count as one record. It restarts for each file.
        char previous = 0;
        while (in) {
            in.read(piece.data(), kPiece);
            for (std::streamsize i = 0; i < in.gcount(); ++i) {
                const char c = piece[static_cast<std::size_t>(i)];
                if (c == '\n' && previous == '\r')
                    ++records;
                previous = c;
            }
        }
    }
    return records;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to), at += to.size();
    return text;
}

std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

// Exit code 1 is accepted only where the caller allows validation errors, as the generation runs
// do. Any other nonzero code throws, and main reports it and returns 2.
void need(const Measured& m, const std::string& what, const fs::path& errorFile,
          bool validationErrorsAllowed = false) {
    if (m.exitCode == 0 || (validationErrorsAllowed && m.exitCode == 1))
        return;
    throw std::runtime_error(what + " terminou com código " + std::to_string(m.exitCode) +
                             " (veja " + errorFile.string() + ")");
}

// Bank accounts the benchmark installation adds to its last entity: enough for an annex of
// about five thousand pages.
constexpr int kManyBankAccounts = 5000;

// Empty installation paths and a worker count of 0 or less are filled in by main after parsing.
struct Options {
    fs::path installation;
    fs::path annexInstallation;
    fs::path work;
    std::string scale = "grande";
    bool threeMonths = false; // the ledger locked at the end of March, as before the whole year
    int workers = 0;
    int rounds = 5;
    int annexRounds = 2;
    fs::path results = TCERJ_RESULTS_FILE;
};

// The output folder is passed with a trailing slash. The worker count is the only argument that
// differs between measures 2 and 3.
std::vector<std::string> gerarArgs(const fs::path& installation, const fs::path& out, int workers) {
    return {TCERJ_CLI_PATH,
            "gerar",
            "--pasta-programa",
            installation.string(),
            "--mes",
            "13",
            "--entidade",
            "1",
            "--unidade",
            "1511",
            "--saida",
            out.string() + "/",
            "--responsavel",
            "RESPONSAVEL DO BENCHMARK",
            "--cpf",
            "11144477735",
            "--somente-relacionadas",
            "nao",
            "--somente-preenchidos",
            "nao",
            "--contacont-mes",
            "nao",
            "--paralelo",
            std::to_string(workers)};
}

void ensureInstallation(const fs::path& dir, const std::string& scale, const fs::path& logs,
                        const std::vector<std::string>& extra = {}) {
    // An existing ZEPH.INI is taken as a finished installation, so each folder is created once and
    // reused by later runs.
    if (fs::exists(dir / "ZEPH.INI"))
        return;
    std::cerr << "Criando a instalação de teste (" << scale << ") em " << dir
              << "; só na primeira vez...\n";
    const auto err = logs / ("criar-" + dir.filename().string() + ".err");
    std::vector<std::string> args{TCERJ_CLI_PATH, "demo", "criar",       dir.string(),
                                  "--escala",     scale,  "--substituir"};
    // Extra arguments go after --substituir, for example --ano-inteiro for the whole-year ledger.
    args.insert(args.end(), extra.begin(), extra.end());
    const Measured m = runMeasured(args, err);
    need(m, "tcerj demo criar", err);
    std::cerr << "  pronta em " << fixed(m.seconds, 0) << " s\n";
}

// The best time of the rounds, with the highest peak of memory any of them reached.
void keepBest(Measured& best, const Measured& next) {
    // The peak is taken across every round, not from the fastest one, and an exitCode of -1 in
    // best is treated as no round kept yet. Example: best 10 s at 300000 KB and next 12 s at
    // 350000 KB keep 10 s, with 350000 KB.
    const long peak = std::max(best.peakKb, next.peakKb);
    if (best.exitCode == -1 || next.seconds < best.seconds)
        best = next;
    best.peakKb = peak;
}

// "  NAME seconds" lines a tool printed on standard error, per file.
std::map<std::string, double> secondsPerFile(const fs::path& errorFile) {
    std::map<std::string, double> seconds;
    std::istringstream in(readAll(errorFile));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        double s = 0;
        // Only lines that open with two spaces and then give a name and a number count, for
        // example "  NAME 1.25". A later line with the same name replaces an earlier one.
        if (line.rfind("  ", 0) == 0 && fields >> name >> s)
            seconds[name] = s;
    }
    return seconds;
}

// One month of a generation run: its records and files, the seconds from the previous
// month's last file to its own last file (the first from the start), and the highest resident
// memory sampled in that time.
struct MonthFigures {
    int month = 0;
    std::size_t records = 0;
    std::size_t files = 0;
    double seconds = 0;
    long peakKb = 0;
};

std::vector<MonthFigures> monthsOf(const fs::path& out, const Measured& m) {
    std::vector<MonthFigures> months;
    double previousEnd = 0;
    // Month folders that don't exist are skipped, so the list may hold fewer than twelve entries,
    // and index i isn't always month i + 1.
    for (int month = 1; month <= 12; ++month) {
        const fs::path folder = out / tcerj::sigfis::monthFolderName(month);
        if (!fs::is_directory(folder))
            continue;
        MonthFigures f;
        f.month = month;
        // last starts at the run's start and moves to the newest file time found in the folder.
        auto last = m.started;
        for (const auto& file : filesUnder(folder)) {
            last = std::max(last, fs::last_write_time(folder / file));
            ++f.files;
        }
        f.records = recordCount(folder);
        const double end = std::chrono::duration<double>(last - m.started).count();
        // Example: if month 1's last file is at 4.0 s and month 2's at 9.5 s, the months get 4.0 s
        // and 5.5 s.
        f.seconds = end - previousEnd;
        for (const auto& sample : m.memory)
            if (sample.seconds > previousEnd && sample.seconds <= end)
                f.peakKb = std::max(f.peakKb, sample.residentKb);
        previousEnd = end;
        months.push_back(f);
    }
    return months;
}

// One annex printed both ways, and its queries alone.
struct AnnexFigures {
    int entity = 0;
    // pdf, csv and queries each keep the best of the rounds through keepBest.
    Measured pdf, csv, queries;
    std::size_t pages = 0;
    std::size_t accounts = 0, items = 0;
    double querySeconds = 0; // inside the floor tool, without its start
    std::uintmax_t pdfBytes = 0, csvBytes = 0;
};

struct Figures {
    Measured floor, single, parallel, demoSingle;
    // Holds the raw seconds of every round, pushed in the same order for the three measures, so
    // index i pairs one round's three runs.
    std::vector<double> floorRounds, singleRounds, parallelRounds; // seconds of every round
    std::vector<MonthFigures> singleMonths, parallelMonths;
    std::vector<AnnexFigures> annexes;
    std::map<std::string, double> generationPerFile, floorPerFile;
    std::size_t floorRows = 0;
    std::size_t records = 0;
    // All three flags start true in main and can only turn false, so one differing round marks the
    // whole run.
    bool filesSame = false, logSame = false, outputSame = false;
    std::size_t fileCount = 0;
};

// Reads the number after "key " in a tool's output: "linhas 12345" gives 12345. An absent key
// gives 0, and text after the key that isn't a number makes stoull throw.
std::size_t numberAfter(const std::string& text, const std::string& key) {
    const auto at = text.find(key + " ");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + key.size() + 1));
}

Measured generate(const fs::path& installation, const fs::path& out, int workers,
                  const fs::path& logs, const std::string& name) {
    // The folder is emptied first, so files left by an earlier round can't make the two output
    // trees differ or add records.
    fs::remove_all(out);
    fs::create_directories(out);
    const auto err = logs / (name + ".err");
    std::cerr << "  " << name << "...\n";
    const Measured m = runMeasured(gerarArgs(installation, out, workers), err);
    need(m, "tcerj gerar (" + name + ")", err, true);
    // The installation's LOG_ERROS.XML is copied under the run's name right after the run, so each
    // run's log is kept before the next generation writes it again. main compares the two copies.
    fs::copy_file(installation / "LOG_ERROS.XML", logs / (name + "-LOG_ERROS.XML"),
                  fs::copy_options::overwrite_existing);
    return m;
}

// Pages of a PDF: its page objects, counted in pieces (the file may be large).
std::size_t pdfPages(const fs::path& file) {
    static const std::string kPage = "/Type /Page";
    std::ifstream in(file, std::ios::binary);
    std::string carry;
    std::string piece(kPiece, '\0');
    std::size_t pages = 0;
    while (in) {
        in.read(piece.data(), kPiece);
        std::string text = carry + piece.substr(0, static_cast<std::size_t>(in.gcount()));
        std::size_t at = 0;
        // A match needs the character after it ("/Type /Pages" is the page tree): a match at
        // the very end waits for the next piece.
        std::size_t searchedUpTo = text.size() > kPage.size() ? text.size() - kPage.size() : 0;
        for (at = text.find(kPage); at != std::string::npos && at < searchedUpTo;
             at = text.find(kPage, at + 1))
            if (text[at + kPage.size()] != 's')
                ++pages;
        // kPage is 11 characters long, so the last 11 characters are left unsearched and carried
        // into the next piece. A "/Type /Page" whose next character falls in the following piece
        // is therefore decided there.
        carry = text.substr(searchedUpTo);
    }
    return pages;
}

std::vector<std::string> anexoArgs(const fs::path& installation, int entity,
                                   const std::string& format, const fs::path& out) {
    // The dates are fixed to 2018, with every account and no signatures, so each round prints the
    // same annex.
    return {TCERJ_CLI_PATH,
            "anexo",
            "6",
            "--pasta-programa",
            installation.string(),
            "--entidade",
            std::to_string(entity),
            "--inicio",
            "01/01/2018",
            "--fim",
            "31/12/2018",
            "--todas-contas",
            "--sem-assinaturas",
            "--formato",
            format,
            "--saida",
            out.string()};
}

AnnexFigures measureAnnex(const fs::path& installation, int entity, int rounds,
                          const fs::path& work, const fs::path& logs) {
    AnnexFigures a;
    a.entity = entity;
    const std::string name = "anexo6-entidade" + std::to_string(entity);
    const fs::path pdf = work / (name + ".pdf");
    const fs::path csv = work / (name + ".csv");
    // Each round runs the queries alone, then the CSV, then the PDF. The output files are
    // overwritten, so the pages and sizes read after the loop come from the last round.
    for (int round = 1; round <= rounds; ++round) {
        std::cerr << "  Modelo 6, entidade " << entity << ", rodada " << round << "...\n";
        const auto queriesErr = logs / (name + "-consultas.err");
        const Measured queries = runMeasured({TCERJ_FLOOR_PATH, "anexo", installation.string(),
                                              std::to_string(entity), "31/12/2018"},
                                             queriesErr);
        need(queries, "tcerj-bench-floor anexo", queriesErr);
        const auto csvErr = logs / (name + "-csv.err");
        const Measured csvRun = runMeasured(anexoArgs(installation, entity, "csv", csv), csvErr);
        need(csvRun, "tcerj anexo (csv)", csvErr);
        const auto pdfErr = logs / (name + "-pdf.err");
        const Measured pdfRun = runMeasured(anexoArgs(installation, entity, "pdf", pdf), pdfErr);
        need(pdfRun, "tcerj anexo (pdf)", pdfErr);
        // The counts and inner query seconds come from the round whose queries ran fastest, the
        // same round keepBest keeps; this test runs before keepBest updates a.queries. "segundos "
        // is 9 characters long, hence the offset.
        if (round == 1 || queries.seconds < a.queries.seconds) {
            a.accounts = numberAfter(queries.output, "contas");
            a.items = numberAfter(queries.output, "itens");
            const auto at = queries.output.find("segundos ");
            a.querySeconds = at == std::string::npos ? 0 : std::stod(queries.output.substr(at + 9));
        }
        keepBest(a.queries, queries);
        keepBest(a.csv, csvRun);
        keepBest(a.pdf, pdfRun);
    }
    a.pages = pdfPages(pdf);
    a.pdfBytes = fs::file_size(pdf);
    a.csvBytes = fs::file_size(csv);
    return a;
}

std::string machineLine(int workers) {
    // Physical memory is the page count times the page size, shown in GiB with one decimal.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const double gib = static_cast<double>(pages) * static_cast<double>(pageSize) / (1 << 30);
    return std::to_string(std::thread::hardware_concurrency()) + " núcleos, " + fixed(gib, 1) +
           " GiB de memória; execução paralela com " + std::to_string(workers) + " conexões";
}

std::string mb(long kb) {
    // Converts kilobytes to whole megabytes: 153600 KB gives "150".
    return fixed(static_cast<double>(kb) / 1024.0, 0);
}

std::string holds(bool ok) {
    return ok ? "cumprida" : "**não cumprida**";
}

// Resident memory at a fraction of the run (the last sample at or before it).
long residentAt(const Measured& m, double fraction) {
    // Gives 0 when no sample falls at or before the fraction. For example, fraction 0.5 of a 20 s
    // run takes the last sample at or before 10 s.
    long kb = 0;
    for (const auto& sample : m.memory)
        if (sample.seconds <= m.seconds * fraction)
            kb = sample.residentKb;
    return kb;
}

void writeMonths(std::ostringstream& r, const Figures& f, int workers) {
    if (f.singleMonths.empty())
        return;
    // The table's rows follow the single-connection months.
    r << "## Por mês\n\n"
      << "Da melhor rodada de cada medida: os registros e arquivos da pasta do mês, os segundos "
      << "do último arquivo do mês anterior (o primeiro mês: do início do programa) ao último "
      << "arquivo do mês, e o maior uso de memória residente amostrado nesse intervalo (a cada "
      << "20 ms).\n\n"
      << "| mês | registros | arquivos | uma conexão (s) | registros/s | memória (MB) | "
      << "paralela " << workers << " (s) | memória (MB) |\n"
      << "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t i = 0; i < f.singleMonths.size(); ++i) {
        const auto& m = f.singleMonths[i];
        // Months are paired by index, and a missing parallel entry prints zeros.
        const MonthFigures p = i < f.parallelMonths.size() ? f.parallelMonths[i] : MonthFigures{};
        r << "| " << m.month << " | " << m.records << " | " << m.files << " | "
          << fixed(m.seconds, 2) << " | "
          << fixed(m.seconds > 0 ? static_cast<double>(m.records) / m.seconds : 0, 0) << " | "
          << mb(m.peakKb) << " | " << fixed(p.seconds, 2) << " | " << mb(p.peakKb) << " |\n";
    }
    r << "\n";
}

void writeAnnexes(std::ostringstream& r, const Figures& f, int rounds) {
    // Nothing is written when the annex was measured in 0 rounds.
    if (f.annexes.empty())
        return;
    r << "## Anexo: conciliação bancária (Modelo 6, todas as contas)\n\n"
      << "`tcerj anexo 6 --entidade E --inicio 01/01/2018 --fim 31/12/2018 --todas-contas "
      << "--sem-assinaturas --formato pdf|csv`, o mesmo código da janela dos anexos; consultas: "
      << "`tcerj-bench-floor anexo`, que só lê as contas com as suas listas e saldos (as consultas "
      << "do anexo), num programa à parte. Melhor tempo de " << rounds
      << (rounds == 1 ? " rodada" : " rodadas") << "; memória: o maior pico.\n\n"
      << "| entidade | contas | itens | páginas | PDF (s) | páginas/s | memória PDF (MB) | "
      << "CSV (s) | memória CSV (MB) | consultas (s) | CSV / consultas |\n"
      << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& a : f.annexes)
        r << "| " << a.entity << " | " << a.accounts << " | " << a.items << " | " << a.pages
          << " | " << fixed(a.pdf.seconds, 2) << " | "
          << fixed(static_cast<double>(a.pages) / a.pdf.seconds, 0) << " | " << mb(a.pdf.peakKb)
          << " | " << fixed(a.csv.seconds, 2) << " | " << mb(a.csv.peakKb) << " | "
          << fixed(a.queries.seconds, 2) << " | " << fixed(a.csv.seconds / a.queries.seconds, 2)
          << " |\n";
    // main measures entity 1 and then entity 3, so front is the small annex and back the large
    // one. With a single entry, both refer to the same annex.
    const AnnexFigures& small = f.annexes.front();
    const AnnexFigures& large = f.annexes.back();
    r << "\n";
    for (const auto& a : f.annexes)
        r << "- Entidade " << a.entity << ": consultas " << fixed(a.querySeconds, 2)
          << " s dentro do programa (o resto é a abertura da base); PDF de "
          << fixed(static_cast<double>(a.pdfBytes) / (1 << 20), 2) << " MB, CSV de "
          << fixed(static_cast<double>(a.csvBytes) / (1 << 20), 2) << " MB.\n";
    if (f.annexes.size() > 1 && large.pages > small.pages) {
        // Gives the memory growth per thousand pages between the two annexes. Example: 100 MB at
        // 50 pages and 300 MB at 5050 pages give 200 MB over 5000 pages, or 40.0 MB per thousand.
        const double perThousand = static_cast<double>(large.pdf.peakKb - small.pdf.peakKb) /
                                   1024.0 / static_cast<double>(large.pages - small.pages) * 1000.0;
        r << "- Memória do PDF com as páginas: " << mb(small.pdf.peakKb) << " MB com "
          << small.pages << " páginas, " << mb(large.pdf.peakKb) << " MB com " << large.pages
          << " (" << fixed(perThousand, 1) << " MB a cada mil páginas; é o que os dados do anexo "
          << "ocupam, contas e itens, não as páginas: a paginação conta as páginas numa primeira "
          << "passagem e pinta uma página de cada vez na segunda).\n"
          << "- Memória residente ao longo do PDF de " << large.pages
          << " páginas, a cada décimo do tempo (MB): ";
        // Ten readings, one at each tenth of the PDF run's seconds, show whether resident memory
        // climbs as the pages are printed.
        for (int tenth = 1; tenth <= 10; ++tenth)
            r << (tenth > 1 ? ", " : "") << mb(residentAt(large.pdf, tenth / 10.0));
        r << "; pico " << mb(large.pdf.peakKb) << ". As consultas ocupam o começo (ver "
          << "\"consultas\"); depois delas, a tabela do relatório, as duas passagens da "
          << "paginação e a pintura.\n";
    }
    // Both goals are judged on the large annex only: at least 5000 pages, and CSV seconds at most
    // 1.5 times those of its queries. For example, 3.0 s against 2.0 s passes.
    const bool pagesOk = large.pages >= 5000;
    const bool csvOk = large.csv.seconds <= 1.5 * large.queries.seconds;
    r << "- Meta: um anexo de 5.000 páginas com a memória estável — " << large.pages << " páginas, "
      << (pagesOk ? "alcançadas" : "**abaixo das 5.000**") << ".\n"
      << "- Meta: CSV em até 1,5 × o tempo das suas consultas — "
      << fixed(large.csv.seconds / large.queries.seconds, 2) << " na entidade " << large.entity
      << ", " << holds(csvOk) << ".\n\n";
}

void writeResults(const Options& o, const Figures& f, int workers) {
    // The ratios compare the best rounds of measure 2 with measure 1, and of measure 3 with
    // measure 2. For example, an 11 s generation against a 10 s floor gives 1.10, just within its
    // goal.
    const double ratio21 = f.single.seconds / f.floor.seconds;
    const double ratio32 = f.parallel.seconds / f.single.seconds;
    const auto perSecond = [](std::size_t n, double s) {
        return fixed(static_cast<double>(n) / s, 0);
    };
    // Local date and time of the run, for the report's heading.
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
    // The ledger period described here matches the --ano-inteiro choice main made for the
    // installation.
    const std::string monthsText =
        o.threeMonths ? "janeiro a março, com o Diário travado no fim de março"
                      : "janeiro a dezembro, com o Diário travado no fim de dezembro: `demo "
                        "criar --ano-inteiro`";

    // Memory is flat over the months when the last month's peak stays within a tenth of the
    // first month's, in both runs.
    const auto flat = [](const std::vector<MonthFigures>& months) {
        // The allowance is an integer tenth of the first month's peak, so a first peak of 100000
        // KB allows a last one of up to 110000 KB. An empty list counts as not flat.
        return !months.empty() &&
               months.back().peakKb <= months.front().peakKb + months.front().peakKb / 10;
    };
    // The band the peaks stay in from the fourth month on, once every kind of file has been
    // through a full month.
    const auto band = [](const std::vector<MonthFigures>& months) {
        long low = 0, high = 0;
        // Starts at the fourth entry of the list, and low uses 0 as "not yet set". A list of three
        // or fewer entries prints "0–0 MB".
        for (std::size_t i = 3; i < months.size(); ++i) {
            low = low == 0 ? months[i].peakKb : std::min(low, months[i].peakKb);
            high = std::max(high, months[i].peakKb);
        }
        return mb(low) + "–" + mb(high) + " MB";
    };
    // Gives the first and last month peaks, or "-" when no month folder was found.
    const auto firstLast = [](const std::vector<MonthFigures>& months) {
        return months.empty()
                   ? std::string("-")
                   : mb(months.front().peakKb) + " → " + mb(months.back().peakKb) + " MB";
    };
    const bool memoryFlat = flat(f.singleMonths) && flat(f.parallelMonths);
    // The 200 MB goal uses the higher of the two large-scale peaks; the demo peak is printed but
    // not judged.
    const long peak = std::max(f.single.peakKb, f.parallel.peakKb);
    // Round seconds with one decimal, separated by commas.
    const auto list = [](const std::vector<double>& values) {
        std::string text;
        for (const double v : values)
            text += (text.empty() ? "" : ", ") + fixed(v, 1);
        return text;
    };
    std::string ratios21, ratios32;
    // The per-round ratios pair the rounds by index, which holds because main pushes all three
    // seconds in every round.
    for (std::size_t i = 0; i < f.singleRounds.size(); ++i) {
        ratios21 += (i ? ", " : "") + fixed(f.singleRounds[i] / f.floorRounds[i], 2);
        ratios32 += (i ? ", " : "") + fixed(f.parallelRounds[i] / f.singleRounds[i], 2);
    }

    std::ostringstream r;
    r << "# Resultados do benchmark de geração e dos anexos\n\n"
      << "Gerado por `./scripts/bench` em " << date << ".\n\n"
      << "- Máquina: " << machineLine(workers) << ".\n"
      << "- Instalação de teste: escala `" << o.scale << "` (semente 1), `tcerj gerar --mes 13` "
      << "(" << monthsText << ") com todos os arquivos que esta versão gera. O anexo: outra "
      << "instalação igual com " << kManyBankAccounts << " contas bancárias a mais na última "
      << "entidade (`demo criar --ano-inteiro --contas-bancarias " << kManyBankAccounts << "`).\n\n"
      << "| medida | tempo (s) | registros ou linhas/s | pico de memória (MB) |\n"
      << "|---|---:|---:|---:|\n"
      << "| 1. piso: as consultas dos arquivos, uma conexão, todas as linhas lidas | "
      << fixed(f.floor.seconds, 2) << " | " << perSecond(f.floorRows, f.floor.seconds)
      << " linhas/s | " << mb(f.floor.peakKb) << " |\n"
      << "| 2. `tcerj gerar --mes 13 --paralelo 1` | " << fixed(f.single.seconds, 2) << " | "
      << perSecond(f.records, f.single.seconds) << " | " << mb(f.single.peakKb) << " |\n"
      << "| 3. `tcerj gerar --mes 13 --paralelo " << workers << "` | "
      << fixed(f.parallel.seconds, 2) << " | " << perSecond(f.records, f.parallel.seconds) << " | "
      << mb(f.parallel.peakKb) << " |\n\n"
      << "- Registros gravados: " << f.records << " em " << f.fileCount << " arquivos; linhas "
      << "lidas pelo piso: " << f.floorRows << ".\n"
      << "- Razão 2/1 (geração / piso): **" << fixed(ratio21, 2) << "** (meta: até 1,10; "
      << holds(ratio21 <= 1.10) << ").\n"
      << "- Razão 3/2 (paralela / uma conexão): **" << fixed(ratio32, 2) << "** (meta: até 0,55; "
      << holds(ratio32 <= 0.55) << ").\n"
      << "- Pico de memória: " << mb(f.single.peakKb) << " MB uma conexão, "
      << mb(f.parallel.peakKb) << " MB paralela, na escala `" << o.scale << "`; "
      << mb(f.demoSingle.peakKb) << " MB na escala `demo` (meta: abaixo de 200 MB, "
      << holds(peak < 200 * 1024) << ").\n"
      << "- Memória do mês 1 ao 12 (meta: estável; critério: o pico do mês 12 até 10% acima "
      << "do mês 1, nas duas execuções): uma conexão " << firstLast(f.singleMonths) << ", paralela "
      << firstLast(f.parallelMonths) << ", " << holds(memoryFlat)
      << ". Do mês 4 ao 12 os picos ficam entre " << band(f.singleMonths) << " (uma conexão) e "
      << band(f.parallelMonths) << " (paralela).\n"
      << "- Identidade entre 2 e 3: arquivos " << (f.filesSame ? "idênticos" : "DIFERENTES")
      << ", LOG_ERROS.XML " << (f.logSame ? "idêntico" : "DIFERENTE") << ", saída do "
      << "terminal (lista de arquivos e erros) " << (f.outputSame ? "idêntica" : "DIFERENTE")
      << " em todas as rodadas, códigos de saída " << f.single.exitCode << " e "
      << f.parallel.exitCode << ".\n"
      << "- Tempos: o melhor de " << o.rounds << (o.rounds == 1 ? " rodada" : " rodadas")
      << " (piso, uma conexão e paralela alternados); memória: o maior pico.\n"
      << "- Todas as rodadas (s): piso " << list(f.floorRounds) << "; uma conexão "
      << list(f.singleRounds) << "; paralela " << list(f.parallelRounds) << ". Razão 2/1 por "
      << "rodada: " << ratios21 << "; 3/2: " << ratios32 << ".\n\n";

    writeMonths(r, f, workers);
    writeAnnexes(r, f, o.annexRounds);

    // Where the time goes, file by file: the generation (one connection, the run that
    // recorded the queries) against the floor of the same file.
    std::vector<std::pair<double, std::string>> files;
    // Sorted by seconds from the largest, with ties broken by name in reverse order, then cut to
    // the twelve slowest files.
    for (const auto& [name, s] : f.generationPerFile)
        files.emplace_back(s, name);
    std::sort(files.rbegin(), files.rend());
    if (files.size() > 12)
        files.resize(12);
    r << "## Por arquivo (os mais demorados)\n\n"
      << "Geração: a execução que gravou as consultas (uma conexão, a primeira do dia; cada "
      << "arquivo do início da sua consulta ao início da consulta seguinte); piso: a melhor "
      << "rodada.\n\n"
      << "| arquivo | geração (s) | piso (s) | diferença (s) |\n|---|---:|---:|---:|\n";
    for (const auto& [s, name] : files) {
        // Floor seconds are matched by file name. A name the floor never printed shows 0, and its
        // difference is the whole generation time.
        const auto at = f.floorPerFile.find(name);
        const double floorSeconds = at == f.floorPerFile.end() ? 0 : at->second;
        r << "| " << name << " | " << fixed(s, 2) << " | " << fixed(floorSeconds, 2) << " | "
          << fixed(s - floorSeconds, 2) << " |\n";
    }
    // The report goes both to the results file and to standard output.
    std::ofstream(o.results, std::ios::binary) << r.str();
    std::cout << r.str();
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Benchmark da geração (piso do banco, uma conexão e várias conexões) e do "
                 "anexo da conciliação bancária",
                 "tcerj-bench"};
    // Paths left empty here are derived from --trabalho after parsing.
    app.add_option("--instalacao", o.installation,
                   "Instalação de teste, criada se faltar (padrão: TRABALHO/instalacao-ESCALA)");
    app.add_option("--trabalho", o.work, "Pasta das saídas e dos registros")->required();
    app.add_option("--instalacao-anexo", o.annexInstallation,
                   "Instalação do anexo, criada se faltar (padrão: "
                   "TRABALHO/instalacao-ESCALA-ano-contas)");
    app.add_option("--escala", o.scale, "Escala da instalação (padrão: grande)");
    app.add_flag("--tres-meses", o.threeMonths,
                 "Diário travado no fim de março, como antes do ano inteiro (padrão: dezembro)");
    app.add_option("--paralelo", o.workers, "Conexões da medida 3 (padrão: núcleos)");
    // CLI::Range bounds both round counts, and --rodadas-anexo may be 0 to skip the annex.
    app.add_option("--rodadas", o.rounds, "Rodadas de medida; vale o melhor tempo (padrão: 5)")
        ->check(CLI::Range(1, 20));
    app.add_option("--rodadas-anexo", o.annexRounds,
                   "Rodadas do anexo; 0 não mede o anexo (padrão: 2)")
        ->check(CLI::Range(0, 20));
    app.add_option("--resultados", o.results, "Arquivo dos resultados");
    // CLI11_PARSE returns from main on a parse error or on --help.
    CLI11_PARSE(app, argc, argv);
    // A value of 0 or less means one worker per core, with at least 2, even when the core count
    // reads as 0.
    if (o.workers <= 0)
        o.workers = static_cast<int>(std::max(2U, std::thread::hardware_concurrency()));
    // One folder per scale: an installation made at another scale is never measured as this one.
    if (o.installation.empty())
        o.installation = o.work / ("instalacao-" + o.scale + (o.threeMonths ? "" : "-ano"));
    // The annex installation is always created for the whole year, so its folder has no
    // three-month variant.
    if (o.annexInstallation.empty())
        o.annexInstallation = o.work / ("instalacao-" + o.scale + "-ano-contas");

    try {
        // Every tool's error output and the copied error logs go in this folder.
        const fs::path logs = o.work / "registros";
        fs::create_directories(logs);
        // The whole-year flag follows --tres-meses, and the folder name chosen above carries the
        // same choice.
        ensureInstallation(o.installation, o.scale, logs,
                           o.threeMonths ? std::vector<std::string>{}
                                         : std::vector<std::string>{"--ano-inteiro"});

        // The capture runs the generation once: it also brings the database into the cache,
        // so the three measurements start alike.
        std::cerr << "Gravando as consultas dos arquivos...\n";
        const fs::path queries = o.work / "consultas.bin";
        const auto captureErr = logs / "capturar.err";
        // The capture writes the queries to consultas.bin, which every floor round then replays.
        // Its error output gives the per-file generation seconds.
        const Measured captured =
            runMeasured({TCERJ_FLOOR_PATH, "capturar", o.installation.string(), queries.string(),
                         (o.work / "saida-captura").string()},
                        captureErr);
        need(captured, "tcerj-bench-floor capturar", captureErr);

        Figures f;
        f.generationPerFile = secondsPerFile(captureErr);
        f.filesSame = f.logSame = f.outputSame = true;
        const fs::path out1 = o.work / "saida-1";
        const fs::path outN = o.work / "saida-n";
        // Each round runs the floor, single and parallel measures in that order. All three keep
        // their raw seconds as well as the best.
        for (int round = 1; round <= o.rounds; ++round) {
            std::cerr << "Rodada " << round << " de " << o.rounds << ":\n  piso...\n";
            const auto floorErr = logs / "piso.err";
            const Measured floor = runMeasured(
                {TCERJ_FLOOR_PATH, "executar", o.installation.string(), queries.string()},
                floorErr);
            need(floor, "tcerj-bench-floor executar", floorErr);
            // The floor's per-file seconds follow its best round; this is tested before keepBest,
            // so the comparison is with the best so far.
            if (round == 1 || floor.seconds < f.floor.seconds)
                f.floorPerFile = secondsPerFile(floorErr);
            keepBest(f.floor, floor);
            // Read from the best floor's output, so the row count matches the time it is divided
            // by.
            f.floorRows = numberAfter(f.floor.output, "linhas");

            const Measured single = generate(o.installation, out1, 1, logs, "uma-conexao");
            const Measured parallel = generate(o.installation, outN, o.workers, logs, "paralela");
            std::cerr << "  piso " << fixed(floor.seconds, 1) << " s, uma conexão "
                      << fixed(single.seconds, 1) << " s, paralela " << fixed(parallel.seconds, 1)
                      << " s\n";
            // Months are recomputed only when this round beats the best so far, which must be
            // tested before keepBest changes f.single. An exitCode of -1 marks that no round is
            // kept yet.
            if (f.single.exitCode == -1 || single.seconds < f.single.seconds)
                f.singleMonths = monthsOf(out1, single);
            if (f.parallel.exitCode == -1 || parallel.seconds < f.parallel.seconds)
                f.parallelMonths = monthsOf(outN, parallel);
            keepBest(f.single, single);
            keepBest(f.parallel, parallel);
            f.floorRounds.push_back(floor.seconds);
            f.singleRounds.push_back(single.seconds);
            f.parallelRounds.push_back(parallel.seconds);

            // The file and record counts come from the single-connection output of the latest
            // round.
            f.fileCount = filesUnder(out1).size();
            f.records = recordCount(out1);
            // Compared after every round, so one round with different bytes turns filesSame false
            // for good.
            f.filesSame = f.filesSame && sameTrees(out1, outN);
            f.logSame = f.logSame && readAll(logs / "uma-conexao-LOG_ERROS.XML") ==
                                         readAll(logs / "paralela-LOG_ERROS.XML");
            // Each run prints its own output folder, so both are replaced by SAIDA before the
            // comparison.
            f.outputSame = f.outputSame && replaceAll(single.output, out1.string(), "SAIDA") ==
                                               replaceAll(parallel.output, outN.string(), "SAIDA");
        }

        // Memory must not grow with the rows: the same run on the small demo scale.
        const fs::path demoInstallation = o.work / "instalacao-demo";
        ensureInstallation(demoInstallation, "demo", logs);
        f.demoSingle = generate(demoInstallation, o.work / "saida-demo", 1, logs, "demo");

        // The annex: an entity of a few accounts, then the one with thousands.
        if (o.annexRounds > 0) {
            // Created with the same scale plus thousands of extra bank accounts, in a separate
            // folder from the generation installation.
            ensureInstallation(
                o.annexInstallation, o.scale, logs,
                {"--ano-inteiro", "--contas-bancarias", std::to_string(kManyBankAccounts)});
            std::cerr << "Anexo da conciliação bancária:\n";
            // Entity 1 comes first and entity 3 last, because writeAnnexes reads front as the
            // small annex and back as the large one.
            for (const int entity : {1, 3})
                f.annexes.push_back(
                    measureAnnex(o.annexInstallation, entity, o.annexRounds, o.work, logs));
        }

        writeResults(o, f, o.workers);
        // Returns 0 when the files, logs and terminal output agreed in every round, and 1 when any
        // differed. A failed tool or any other exception gives 2.
        return f.filesSame && f.logSame && f.outputSame ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << '\n';
        return 2;
    }
}
