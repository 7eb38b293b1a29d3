// The file version of a Windows executable, read from its version resource without any
// Windows API, so the start-up checks of the sibling programs work on every platform.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tcerj {

// major, minor, release, build
using FileVersion = std::array<std::uint16_t, 4>;

// The fixed file version of a PE image (PE32 or PE32+): the first RT_VERSION resource,
// first name, first language. Anything malformed or missing gives nullopt.
std::optional<FileVersion> readFileVersionFromBytes(std::span<const std::uint8_t> image);

// Same, reading only the few bytes it needs from the file. nullopt when the file is
// missing or unreadable.
std::optional<FileVersion> readFileVersion(const std::filesystem::path& file);

// The four parts in decimal with no separator: 8.2.11.6445 gives "82116445".
std::string versionDigits(const FileVersion& version);

// VersionDigits of the file, or "0" when the file has no readable version.
std::string fileVersionDigits(const std::filesystem::path& file);

} // namespace tcerj
