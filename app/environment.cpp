#include "app/environment.h"

#include "common/windows_text.h"

#include <cstdlib>

namespace tcerj {

std::optional<std::string> processEnvironment(std::string_view name) {
#ifdef _WIN32
    // The ANSI getenv would lose characters outside the code page (user names in APPDATA).
    const wchar_t* value = _wgetenv(widen(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return narrow(value);
#else
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
#endif
}

} // namespace tcerj
