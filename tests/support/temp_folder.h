// A fresh folder of its own under the system's temporary folder, removed with everything in
// it when the test ends. The name is unique (mkdtemp), so tests running at once never share
// one.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tcerj::test {

inline std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    return pattern;
}

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tcerj-") : path_(makeTempFolder(prefix)) {}
    // A test may have taken the write permission away (to make a save fail): it is given
    // back so that the folder can go.
    ~TempFolder() {
        if (kept_)
            return;
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Leaves the folder in place, to look at what the test wrote.
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

} // namespace tcerj::test
