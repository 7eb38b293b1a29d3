// Creates a trial database file: the project's DDL, then a generated fiscal year, then the
// indexes and foreign keys.
#pragma once

#include "db/connection.h"
#include "demo/generator/options.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tcerj::demo {

using ProgressFn = std::function<void(const std::string&)>; // Portuguese progress lines

struct TrialDatabaseStats {
    std::int64_t rows = 0;
    double seconds = 0;
};

// Creates every schema object on an empty database (no rows besides VERSAO).
void applySchema(db::Connection& connection);

// Fills an empty database that has the tables (not yet the indexes) and then adds the
// indexes and foreign keys.
TrialDatabaseStats fillTrialDatabase(db::Connection& connection, const GeneratorOptions& options,
                                     const ProgressFn& progress = {});

// Creates the file (which must not exist) and does all of the above.
TrialDatabaseStats createTrialDatabase(const std::filesystem::path& file,
                                       const GeneratorOptions& options,
                                       const ProgressFn& progress = {});

db::ConnectionParams localParams(const std::filesystem::path& file);

} // namespace tcerj::demo
