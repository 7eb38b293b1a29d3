/*
 * Leaves the TABDEF folder untouched: both arguments are accepted and ignored.
 */
#include "db/parameter_files.h"

namespace tcerj::demo {

void writeParameterFiles(const std::filesystem::path& tabdef, const GeneratorOptions& options) {
    (void)tabdef;
    (void)options;
}

} // namespace tcerj::demo
