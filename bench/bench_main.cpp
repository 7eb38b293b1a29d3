// The generation benchmark. In one run, on the same trial installation:
//   1. the floor: the writers' queries alone (tcerj-bench-floor);
//   2. tcerj gerar --mes 13 with every file that can be written, one worker;
//   3. the same with several workers;
// then checks that 2 and 3 wrote the same bytes and the same log, and writes the figures to
// bench/RESULTS.md. The three are measured in rounds, one after the other, and the best time
// of each is kept: a shared machine's noise only ever adds time. The installation is created
// once and kept between runs.
#include "bench/child_process.h"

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

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files are read in pieces, never whole: a child started from this process reports as
// its own peak memory at least this process's peak, so this one must stay small.
constexpr std::size_t kPiece = 1 << 16;

std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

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
    std::size_t records = 0;
    std::string piece(kPiece, '\0');
    for (const auto& f : filesUnder(root)) {
        std::ifstream in(root / f, std::ios::binary);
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
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to), at += to.size();
    return text;
}

std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

void need(const Measured& m, const std::string& what, const fs::path& errorFile,
          bool validationErrorsAllowed = false) {
    if (m.exitCode == 0 || (validationErrorsAllowed && m.exitCode == 1))
        return;
    throw std::runtime_error(what + " terminou com código " + std::to_string(m.exitCode) +
                             " (veja " + errorFile.string() + ")");
}

struct Options {
    fs::path installation;
    fs::path work;
    std::string scale = "grande";
    int workers = 0;
    int rounds = 5;
    fs::path results = TCERJ_RESULTS_FILE;
};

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

void ensureInstallation(const fs::path& dir, const std::string& scale, const fs::path& logs) {
    if (fs::exists(dir / "ZEPH.INI"))
        return;
    std::cerr << "Criando a instalação de teste (" << scale << ") em " << dir
              << "; só na primeira vez...\n";
    const auto err = logs / ("criar-" + scale + ".err");
    const Measured m = runMeasured(
        {TCERJ_CLI_PATH, "demo", "criar", dir.string(), "--escala", scale, "--substituir"}, err);
    need(m, "tcerj demo criar", err);
    std::cerr << "  pronta em " << fixed(m.seconds, 0) << " s\n";
}

// The best time of the rounds, with the highest peak of memory any of them reached.
void keepBest(Measured& best, const Measured& next) {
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
        if (line.rfind("  ", 0) == 0 && fields >> name >> s)
            seconds[name] = s;
    }
    return seconds;
}

struct Figures {
    Measured floor, single, parallel, demoSingle;
    std::map<std::string, double> generationPerFile, floorPerFile;
    std::size_t floorRows = 0;
    std::size_t records = 0;
    bool filesSame = false, logSame = false, outputSame = false;
    std::size_t fileCount = 0;
};

std::size_t numberAfter(const std::string& text, const std::string& key) {
    const auto at = text.find(key + " ");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + key.size() + 1));
}

Measured generate(const fs::path& installation, const fs::path& out, int workers,
                  const fs::path& logs, const std::string& name) {
    fs::remove_all(out);
    fs::create_directories(out);
    const auto err = logs / (name + ".err");
    std::cerr << "  " << name << "...\n";
    const Measured m = runMeasured(gerarArgs(installation, out, workers), err);
    need(m, "tcerj gerar (" + name + ")", err, true);
    fs::copy_file(installation / "LOG_ERROS.XML", logs / (name + "-LOG_ERROS.XML"),
                  fs::copy_options::overwrite_existing);
    return m;
}

std::string machineLine(int workers) {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const double gib = static_cast<double>(pages) * static_cast<double>(pageSize) / (1 << 30);
    return std::to_string(std::thread::hardware_concurrency()) + " núcleos, " + fixed(gib, 1) +
           " GiB de memória; execução paralela com " + std::to_string(workers) + " conexões";
}

void writeResults(const Options& o, const Figures& f, int workers) {
    const double ratio21 = f.single.seconds / f.floor.seconds;
    const double ratio32 = f.parallel.seconds / f.single.seconds;
    const auto mb = [](long kb) { return fixed(static_cast<double>(kb) / 1024.0, 0); };
    const auto perSecond = [](std::size_t n, double s) {
        return fixed(static_cast<double>(n) / s, 0);
    };
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));

    std::ostringstream r;
    r << "# Resultados do benchmark de geração\n\n"
      << "Gerado por `./scripts/bench` em " << date << ".\n\n"
      << "- Máquina: " << machineLine(workers) << ".\n"
      << "- Instalação de teste: escala `" << o.scale << "` (semente 1), `tcerj gerar --mes 13` "
      << "(janeiro até o mês travado) com todos os arquivos que esta versão gera.\n\n"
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
      << "- Razão 2/1 (geração / piso): **" << fixed(ratio21, 2) << "** (meta: até 1,15).\n"
      << "- Razão 3/2 (paralela / uma conexão): **" << fixed(ratio32, 2) << "** (meta: até 0,65).\n"
      << "- Pico de memória: " << mb(f.single.peakKb) << " MB na escala `" << o.scale << "`, "
      << mb(f.demoSingle.peakKb) << " MB na escala `demo` (meta: abaixo de 200 MB e sem "
      << "crescer com o número de linhas).\n"
      << "- Identidade entre 2 e 3: arquivos " << (f.filesSame ? "idênticos" : "DIFERENTES")
      << ", LOG_ERROS.XML " << (f.logSame ? "idêntico" : "DIFERENTE") << ", saída do "
      << "terminal (lista de arquivos e erros) " << (f.outputSame ? "idêntica" : "DIFERENTE")
      << " em todas as rodadas, códigos de saída " << f.single.exitCode << " e "
      << f.parallel.exitCode << ".\n"
      << "- Tempos: o melhor de " << o.rounds << (o.rounds == 1 ? " rodada" : " rodadas")
      << " (piso, uma conexão e paralela alternados); memória: o maior pico.\n\n";

    // Where the time goes, file by file: the generation (one connection, the run that
    // recorded the queries) against the floor of the same file.
    std::vector<std::pair<double, std::string>> files;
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
        const auto at = f.floorPerFile.find(name);
        const double floorSeconds = at == f.floorPerFile.end() ? 0 : at->second;
        r << "| " << name << " | " << fixed(s, 2) << " | " << fixed(floorSeconds, 2) << " | "
          << fixed(s - floorSeconds, 2) << " |\n";
    }
    std::ofstream(o.results, std::ios::binary) << r.str();
    std::cout << r.str();
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Benchmark da geração: piso do banco, uma conexão e várias conexões",
                 "tcerj-bench"};
    app.add_option("--instalacao", o.installation,
                   "Instalação de teste, criada se faltar (padrão: TRABALHO/instalacao-ESCALA)");
    app.add_option("--trabalho", o.work, "Pasta das saídas e dos registros")->required();
    app.add_option("--escala", o.scale, "Escala da instalação (padrão: grande)");
    app.add_option("--paralelo", o.workers, "Conexões da medida 3 (padrão: núcleos)");
    app.add_option("--rodadas", o.rounds, "Rodadas de medida; vale o melhor tempo (padrão: 5)")
        ->check(CLI::Range(1, 20));
    app.add_option("--resultados", o.results, "Arquivo dos resultados");
    CLI11_PARSE(app, argc, argv);
    if (o.workers <= 0)
        o.workers = static_cast<int>(std::max(2U, std::thread::hardware_concurrency()));
    // One folder per scale: an installation made at another scale is never measured as this one.
    if (o.installation.empty())
        o.installation = o.work / ("instalacao-" + o.scale);

    try {
        const fs::path logs = o.work / "registros";
        fs::create_directories(logs);
        ensureInstallation(o.installation, o.scale, logs);

        // The capture runs the generation once: it also brings the database into the cache,
        // so the three measurements start alike.
        std::cerr << "Gravando as consultas dos arquivos...\n";
        const fs::path queries = o.work / "consultas.bin";
        const auto captureErr = logs / "capturar.err";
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
        for (int round = 1; round <= o.rounds; ++round) {
            std::cerr << "Rodada " << round << " de " << o.rounds << ":\n  piso...\n";
            const auto floorErr = logs / "piso.err";
            const Measured floor = runMeasured(
                {TCERJ_FLOOR_PATH, "executar", o.installation.string(), queries.string()},
                floorErr);
            need(floor, "tcerj-bench-floor executar", floorErr);
            if (round == 1 || floor.seconds < f.floor.seconds)
                f.floorPerFile = secondsPerFile(floorErr);
            keepBest(f.floor, floor);
            f.floorRows = numberAfter(f.floor.output, "linhas");

            const Measured single = generate(o.installation, out1, 1, logs, "uma-conexao");
            const Measured parallel = generate(o.installation, outN, o.workers, logs, "paralela");
            std::cerr << "  piso " << fixed(floor.seconds, 1) << " s, uma conexão "
                      << fixed(single.seconds, 1) << " s, paralela " << fixed(parallel.seconds, 1)
                      << " s\n";
            keepBest(f.single, single);
            keepBest(f.parallel, parallel);

            f.fileCount = filesUnder(out1).size();
            f.records = recordCount(out1);
            f.filesSame = f.filesSame && sameTrees(out1, outN);
            f.logSame = f.logSame && readAll(logs / "uma-conexao-LOG_ERROS.XML") ==
                                         readAll(logs / "paralela-LOG_ERROS.XML");
            f.outputSame = f.outputSame && replaceAll(single.output, out1.string(), "SAIDA") ==
                                               replaceAll(parallel.output, outN.string(), "SAIDA");
        }

        // Memory must not grow with the rows: the same run on the small demo scale.
        const fs::path demoInstallation = o.work / "instalacao-demo";
        ensureInstallation(demoInstallation, "demo", logs);
        f.demoSingle = generate(demoInstallation, o.work / "saida-demo", 1, logs, "demo");

        writeResults(o, f, o.workers);
        return f.filesSame && f.logSame && f.outputSame ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << '\n';
        return 2;
    }
}
