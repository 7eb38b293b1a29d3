// Areas whose tables the generator leaves empty for now (procurement, waivers, contracts,
// agreements, assets); commitments then carry no procurement, contract or agreement links
// except the deliberately missing ones.
#include "db/generator/areas.h"

namespace tcerj::demo {

void generateProcurement(Context&) {}
void generateAssets(Context&) {}

} // namespace tcerj::demo
