// The court's parameter files of the year in TABDEF (chart, revenue and expense items,
// sources, standard chart), consistent with the generated data: the codes come from
// db/generator/chart_data.h and the item tables of the budget and revenue areas.
#pragma once

#include "db/generator/options.h"

#include <filesystem>

namespace tcerj::demo {

// Writes nothing yet: the XML data-packet writer is not part of this library, so the folder
// stays empty and the program reports the files as missing.
void writeParameterFiles(const std::filesystem::path& tabdef, const GeneratorOptions& options);

} // namespace tcerj::demo
