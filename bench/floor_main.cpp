// The floor of the benchmark: the writers' own queries (each file's query and its per-row
// lookups), with the same bound values, run on one connection with every row fetched and
// every column read, and nothing else.
//
//   tcerj-bench-floor capturar PASTA_PROGRAMA CONSULTAS SAIDA   runs the all-months
//       generation once (every file that can be written) and records its queries;
//   tcerj-bench-floor executar PASTA_PROGRAMA CONSULTAS         runs them and prints
//       "consultas N linhas M segundos S", and the seconds of each file on standard error;
//   tcerj-bench-floor planos PASTA_PROGRAMA CONSULTAS [ARQUIVO]   prints each distinct
//       query's plan and the time of one run;
//   tcerj-bench-floor anexo PASTA_PROGRAMA ENTIDADE FIM   reads the bank reconciliation of
//       every account of the entity at FIM (dd/mm/aaaa), the queries of `tcerj anexo 6` and
//       nothing else, and prints "contas N itens M segundos S".
#include "annexes/bank_reconciliation.h"
#include "app/session.h"
#include "bench/query_file.h"
#include "common/text_filters.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace tcerj;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds per file, largest first, on standard error: where the time of a run went.
void printPerFile(const std::map<std::string, double>& seconds, const char* what) {
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [file, s] : seconds)
        sorted.emplace_back(s, file);
    std::sort(sorted.rbegin(), sorted.rend());
    std::cerr << what << ", segundos por arquivo:\n";
    for (const auto& [s, file] : sorted)
        if (s >= 0.05)
            std::cerr << "  " << file << ' ' << s << '\n';
}

ZephIni iniOf(const std::filesystem::path& programFolder) {
    return ZephIni(programFolder);
}

int capture(const std::filesystem::path& programFolder, const std::filesystem::path& queriesFile,
            const std::filesystem::path& outFolder) {
    Session session = Session::open(iniOf(programFolder));
    sigfis::GenerationEvents quiet;
    sigfis::RunControl control(quiet);
    // The choices the benchmark gives `tcerj gerar`.
    sigfis::GenerationRequest request;
    request.entity = 1;
    request.managingUnit = "1511";
    request.responsible.name = "RESPONSAVEL DO BENCHMARK";
    request.responsible.cpf = "11144477735";
    request.entityName = "PREFEITURA";
    request.month = sigfis::kAllMonths;
    request.outputRoot = outFolder;
    std::filesystem::create_directories(outFolder);
    for (const auto& entry : sigfis::writerCatalog())
        if (entry.available())
            request.files.insert(upperAscii(entry.fileName));
    std::vector<bench::RecordedQuery> queries;
    // A file's time runs from its query to the next file's query (the last one's to the end).
    std::map<std::string, double> perFile;
    auto last = Clock::now();
    std::string lastFile;
    auto charge = [&](const std::string& next) {
        const auto now = Clock::now();
        if (!lastFile.empty())
            perFile[lastFile] += std::chrono::duration<double>(now - last).count();
        last = now;
        lastFile = next;
    };
    control.queryObserver = [&](const std::string& file, const sigfis::SqlQuery& q) {
        charge(file);
        queries.push_back({file, q.sql, q.params});
    };
    sigfis::generateMonths(session, control, request, 1);
    charge("");
    printPerFile(perFile, "geração");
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
    Session session = Session::open(iniOf(programFolder));
    const auto start = Clock::now();
    std::size_t rows = 0;
    std::size_t bytes = 0;
    std::map<std::string, double> perFile;
    // As the writers do: a per-row lookup is prepared once and run with each row's values.
    std::map<std::string, db::Statement> prepared;
    auto tx = session.connection().begin(db::TransactionMode::ReadOnly);
    for (const auto& q : queries) {
        const auto queryStart = Clock::now();
        auto statement = prepared.find(q.sql);
        if (statement == prepared.end())
            statement = prepared.emplace(q.sql, session.connection().prepare(q.sql)).first;
        auto result = statement->second.query(tx, q.params);
        const auto& columns = result.columns();
        while (result.next()) {
            ++rows;
            for (std::size_t c = 0; c < columns.size(); ++c)
                bytes += readValue(result, c, columns[c]);
        }
        perFile[q.file] += std::chrono::duration<double>(Clock::now() - queryStart).count();
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    printPerFile(perFile, "piso");
    std::cout << "consultas " << queries.size() << " linhas " << rows << " bytes " << bytes
              << " segundos " << took.count() << '\n';
    return 0;
}

// Each distinct query once, with its plan and the time of its first run: what to look at
// when a file is slow.
int explain(const std::filesystem::path& programFolder, const std::filesystem::path& queriesFile,
            const std::string& onlyFile) {
    const auto queries = bench::loadQueries(queriesFile);
    Session session = Session::open(iniOf(programFolder));
    std::set<std::string> seen;
    for (const auto& q : queries) {
        if ((!onlyFile.empty() && q.file != onlyFile) || !seen.insert(q.sql).second)
            continue;
        auto statement = session.connection().prepare(q.sql);
        auto tx = session.connection().begin(db::TransactionMode::ReadOnly);
        const auto start = Clock::now();
        auto rows = statement.query(tx, q.params);
        std::size_t count = 0;
        while (rows.next())
            ++count;
        const std::chrono::duration<double> took = Clock::now() - start;
        std::cout << "== " << q.file << ": " << count << " linhas em " << took.count() << " s"
                  << statement.plan() << "\n\n";
    }
    return 0;
}

int annexQueries(const std::filesystem::path& programFolder, const std::string& entity,
                 const std::string& end) {
    const auto until = Date::parseBrazilian(end);
    if (!until)
        throw std::invalid_argument("data inválida: " + end);
    Session session = Session::open(iniOf(programFolder));
    annexes::ReconciliationRequest request;
    request.entity = std::stoi(entity);
    request.until = *until;
    request.balanceDate = *until;
    request.fiscalYear = std::stoi(session.fiscalYear());
    const auto start = Clock::now();
    const auto accounts = annexes::reconcileAccounts(session.connection(), request);
    const std::chrono::duration<double> took = Clock::now() - start;
    std::size_t items = 0;
    for (const auto& account : accounts)
        for (const auto& list : account.lists)
            items += list.size();
    std::cout << "contas " << accounts.size() << " itens " << items << " segundos " << took.count()
              << '\n';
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
        if (mode == "planos" && (argc == 4 || argc == 5))
            return explain(argv[2], argv[3], argc == 5 ? argv[4] : "");
        if (mode == "anexo" && argc == 5)
            return annexQueries(argv[2], argv[3], argv[4]);
        std::cerr << "uso: tcerj-bench-floor capturar PASTA_PROGRAMA CONSULTAS SAIDA\n"
                     "     tcerj-bench-floor executar PASTA_PROGRAMA CONSULTAS\n"
                     "     tcerj-bench-floor planos PASTA_PROGRAMA CONSULTAS [ARQUIVO]\n"
                     "     tcerj-bench-floor anexo PASTA_PROGRAMA ENTIDADE FIM\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << '\n';
        return 1;
    }
}
