// Generates a municipality's fiscal year into a sink, deterministically from the seed.
#pragma once

#include "demo/generator/options.h"
#include "demo/generator/row_sink.h"

namespace tcerj::demo {

void generate(const GeneratorOptions& options, RowSink& sink);

} // namespace tcerj::demo
