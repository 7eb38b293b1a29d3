// The floor of the benchmark: the writers' own queries, with the same bound values, run on
// one connection with every row fetched and every column read, and nothing else.
//
//   tcerj-bench-floor capturar PASTA_PROGRAMA CONSULTAS SAIDA   runs the all-months
//       generation once (every file that can be written) and records its queries;
//   tcerj-bench-floor executar PASTA_PROGRAMA CONSULTAS         runs them and prints
//       "consultas N linhas M segundos S".
#include "app/db_result_set.h"
#include "app/session.h"
#include "bench/query_file.h"
#include "common/text_filters.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_run.h"

#include <chrono>
#include <cstdio>
#include <iostream>

using namespace tcerj;

namespace {

ZephIni iniOf(const std::filesystem::path& programFolder) {
    return ZephIni(programFolder);
}

int capture(const std::filesystem::path& programFolder, const std::filesystem::path& queriesFile,
            const std::filesystem::path& outFolder) {
    Tdm tdm = Tdm::open(iniOf(programFolder));
    sigfis::GenerationEvents quiet;
    sigfis::TdmGeral frame(tdm, quiet);
    // The choices the benchmark gives `tcerj gerar`.
    auto& f = frame.filtros;
    f.Empresa = "1";
    f.EdUnidade = "1511";
    f.EdNome = "RESPONSAVEL DO BENCHMARK";
    f.EdCPF = "11144477735";
    f.LblNome = "PREFEITURA";
    f.CboMes = sigfis::monthItem(sigfis::kAllMonths);
    f.EdCaminho = outFolder;
    std::filesystem::create_directories(outFolder);
    for (const auto& entry : sigfis::writerCatalog())
        if (entry.available())
            f.selectedFiles.insert(UpperAscii(entry.fileName));
    std::vector<bench::RecordedQuery> queries;
    frame.queryObserver = [&](const std::string& file, const sigfis::SqlQuery& q) {
        queries.push_back({file, q.sql, q.params});
    };
    sigfis::GERAR_ARQUIVOS(frame, sigfis::kAllMonths, 1);
    bench::saveQueries(queriesFile, queries);
    std::cout << "consultas " << queries.size() << '\n';
    return 0;
}

// Reads a column as the writers do, by its type; answers a size so nothing is optimised away.
std::size_t readValue(db::ResultSet& rows, std::size_t c, const db::Column& column) {
    using db::ColumnType;
    switch (column.type) {
    case ColumnType::Char:
    case ColumnType::Varchar:
        return rows.text(c).value_or("").size();
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return column.decimals ? static_cast<std::size_t>(rows.decimal(c).has_value())
                               : static_cast<std::size_t>(rows.integer(c).value_or(0) & 1);
    case ColumnType::Date:
        return static_cast<std::size_t>(rows.date(c).has_value());
    case ColumnType::Timestamp:
        return static_cast<std::size_t>(rows.dateTime(c).has_value());
    case ColumnType::Blob:
        return column.isTextBlob() ? rows.text(c).value_or("").size()
                                   : rows.bytes(c).value_or("").size();
    default:
        return static_cast<std::size_t>(rows.isNull(c));
    }
}

int execute(const std::filesystem::path& programFolder, const std::filesystem::path& queriesFile) {
    const auto queries = bench::loadQueries(queriesFile);
    Tdm tdm = Tdm::open(iniOf(programFolder));
    const auto start = std::chrono::steady_clock::now();
    std::size_t rows = 0;
    std::size_t bytes = 0;
    for (const auto& q : queries) {
        auto result = tdm.Conexao().query(q.sql, q.params);
        const auto& columns = result.columns();
        while (result.next()) {
            ++rows;
            for (std::size_t c = 0; c < columns.size(); ++c)
                bytes += readValue(result, c, columns[c]);
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "consultas " << queries.size() << " linhas " << rows << " bytes " << bytes
              << " segundos " << took.count() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "capturar" && argc == 5)
            return capture(argv[2], argv[3], argv[4]);
        if (mode == "executar" && argc == 4)
            return execute(argv[2], argv[3]);
        std::cerr << "uso: tcerj-bench-floor capturar PASTA_PROGRAMA CONSULTAS SAIDA\n"
                     "     tcerj-bench-floor executar PASTA_PROGRAMA CONSULTAS\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << '\n';
        return 1;
    }
}
