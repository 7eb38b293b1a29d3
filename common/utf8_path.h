// Folder and file names are UTF-8 text inside the program; std::filesystem::path takes
// narrow strings in the system code page on Windows, so conversions go through here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj {

inline std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string pathToUtf8(const std::filesystem::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

} // namespace tcerj
