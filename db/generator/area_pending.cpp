#include "db/generator/areas.h"
namespace tcerj::demo {
void generateProcurement(Context&) {}
void generateAssets(Context&) {}
} // namespace tcerj::demo
