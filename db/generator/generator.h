// Generates a municipality's fiscal year into a sink, deterministically from the seed.
#pragma once

#include "db/generator/options.h"
#include "db/generator/row_sink.h"

namespace tcerj::demo {

void generate(const GeneratorOptions& options, RowSink& sink);

} // namespace tcerj::demo
