// SHA-256 of a byte string, as lowercase hex: what a month's manifest records of each file,
// so a file that changed after the manifest was written is told from one that did not.
#pragma once

#include <string>
#include <string_view>

namespace tcerj {

std::string sha256Hex(std::string_view bytes);

} // namespace tcerj
