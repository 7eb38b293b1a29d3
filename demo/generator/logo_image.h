// The municipality's emblem printed in the annexes' title block: a small Windows bitmap.
#pragma once

#include <string>

namespace tcerj::demo {

// Bytes of a 48 x 48, 24-bit bottom-up BMP file.
std::string emblemBitmap();

} // namespace tcerj::demo
