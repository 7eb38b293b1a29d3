// Base64, as the XML form stores binary and graphic blobs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tcerj::base64 {

std::string encode(std::string_view bytes);
// Whitespace is skipped and the padding may be left out; any other stray character
// makes the text invalid.
std::optional<std::string> decode(std::string_view text);

} // namespace tcerj::base64
