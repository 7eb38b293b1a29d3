#include "db/generator/areas.h"
namespace tcerj::demo {
void generateExecution(Context&) {}
void generateProcurement(Context&) {}
void generateStores(Context&) {}
void generateAssets(Context&) {}
} // namespace tcerj::demo
