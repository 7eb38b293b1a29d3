// LOGO: one row with the emblem. The bytes travel as Windows-1252 text, which maps every
// byte to one character and back, so the binary column receives them unchanged.
#include "common/cp1252.h"
#include "demo/generator/areas.h"
#include "demo/generator/logo_image.h"
#include "demo/generator/table_writer.h"

namespace tcerj::demo {

void generateLogo(Context& ctx) {
    TableWriter t(ctx.sink, "LOGO", {"LOGO"});
    t.row({cp1252::toUtf8(emblemBitmap())});
}

} // namespace tcerj::demo
