// A trial database with the schema, the municipality and the court tables but no movement:
// the start of every test that builds its own few rows.
#pragma once

#include "demo/trial_database.h"

#include <filesystem>

namespace tcerj::test {

inline std::filesystem::path createEmptyTrialDatabase(const std::filesystem::path& file,
                                                      int year = 2018) {
    demo::GeneratorOptions options;
    options.scale = demo::Scale::Vazia;
    options.year = year;
    demo::createTrialDatabase(file, options);
    return file;
}

} // namespace tcerj::test
