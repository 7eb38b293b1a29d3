#include "demo/trial_database.h"

#include "common/error.h"
#include "common/utf8_path.h"
#include "db/error.h"
#include "db/script.h"
#include "demo/database_sink.h"
#include "demo/generator/generator.h"
#include "demo/schema_scripts.h"

#include <chrono>

namespace tcerj::demo {

db::ConnectionParams localParams(const std::filesystem::path& file) {
    return {file.string(), "SYSDBA", "", ""};
}

namespace {

// The scripts are ours, so a failure is a fault of the program: the message names the script
// and the line for whoever fixes it.
void runSchemaScript(db::Connection& connection, const SchemaScript& script) {
    try {
        db::runScript(connection, script.text);
    } catch (const db::DbScriptError& e) {
        // what() already starts with the line
        throw UserError("Falha ao executar o script " + std::string(script.name) + ". " + e.what());
    }
}

} // namespace

void applySchema(db::Connection& connection) {
    for (const auto& s : schemaScripts())
        runSchemaScript(connection, s);
}

TrialDatabaseStats fillTrialDatabase(db::Connection& connection, const GeneratorOptions& options,
                                     const ProgressFn& progress) {
    const auto start = std::chrono::steady_clock::now();
    auto say = [&](const std::string& line) {
        if (progress)
            progress(line);
    };
    say("Gerando os dados (escala " + scaleName(options.scale) + ", semente " +
        std::to_string(options.seed) + (options.hostile ? ", textos hostis" : "") + ")...");
    DatabaseSink sink(connection);
    sink.onProgress(250000,
                    [&](std::int64_t n) { say("  " + std::to_string(n) + " linhas gravadas..."); });
    generate(options, sink);
    sink.finish();
    say("  " + std::to_string(sink.rows()) + " linhas gravadas.");
    say("Criando índices e chaves estrangeiras...");
    for (const auto& s : scriptsAfterLoad())
        runSchemaScript(connection, s);
    TrialDatabaseStats stats;
    stats.rows = sink.rows();
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

TrialDatabaseStats createTrialDatabase(const std::filesystem::path& file,
                                       const GeneratorOptions& options,
                                       const ProgressFn& progress) {
    if (progress)
        progress("Criando o banco de dados " + pathToUtf8(file) + "...");
    // Synchronous writes would make every one of the few hundred DDL commits wait for the
    // disk; the file is built under a temporary name and only renamed once complete.
    db::CreateOptions create;
    create.forcedWrites = false;
    db::Connection connection = db::Connection::create(localParams(file), create);
    if (progress)
        progress("Criando tabelas, visões e procedimentos...");
    for (const auto& s : scriptsBeforeLoad())
        runSchemaScript(connection, s);
    TrialDatabaseStats stats = fillTrialDatabase(connection, options, progress);
    connection.close();
    return stats;
}

} // namespace tcerj::demo
