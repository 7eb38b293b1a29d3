#include "common/program_version.h"

// Our executables are not PE files everywhere, so the version comes from the build (the
// project version in CMakeLists.txt) instead of a version resource.
#if !defined(TCERJ_VERSION_MAJOR) || !defined(TCERJ_VERSION_MINOR) ||                              \
    !defined(TCERJ_VERSION_PATCH) || !defined(TCERJ_VERSION_TWEAK)
#error "The build must define TCERJ_VERSION_MAJOR/MINOR/PATCH/TWEAK"
#endif

namespace tcerj {
namespace {

// An empty CMake version component expands to nothing, so "( + 0)" counts it as 0.
constexpr unsigned kVersion[] = {(TCERJ_VERSION_MAJOR + 0), (TCERJ_VERSION_MINOR + 0),
                                 (TCERJ_VERSION_PATCH + 0), (TCERJ_VERSION_TWEAK + 0)};

} // namespace

std::string programVersion() {
    std::string version;
    for (unsigned part : kVersion) {
        if (!version.empty())
            version += '.';
        version += std::to_string(part);
    }
    return version;
}

std::string programVersionLabel(std::string_view text) {
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    if (blank)
        return programVersion();
    return std::string(text) + " (" + programVersion() + ")";
}

} // namespace tcerj
