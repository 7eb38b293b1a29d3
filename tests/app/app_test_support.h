// Temporary folders, files and a made-up environment for the configuration tests.
#pragma once

#include "app/environment.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

namespace tcerj::testing_support {

namespace fs = std::filesystem;

// A temporary folder that also gives its path as text ending in '/'.
class TempFolder : public test::TempFolder {
public:
    TempFolder() : test::TempFolder("tcerj_app_") {}
    std::string text() const { return path().string() + "/"; }
};

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

inline EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        const auto it = vars.find(std::string(name));
        if (it == vars.end())
            return std::nullopt;
        return it->second;
    };
}

} // namespace tcerj::testing_support
