// Whole-file reads and crash-safe writes (see AtomicFile): a failed save leaves the old
// file as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj {

// The bytes of the file; UserError naming the file when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);

// Replaces the file with the bytes; UserError naming the file on failure, in which case
// the previous content is untouched.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace tcerj
