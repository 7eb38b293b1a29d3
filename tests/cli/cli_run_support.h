// Runs the built `tcerj` as a user would, capturing its exit code and both outputs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliRun runTcerj(const std::vector<std::string>& args);
std::string slurpFile(const std::filesystem::path& path);
bool contains(const std::string& text, const std::string& part);

} // namespace tcerj::test
