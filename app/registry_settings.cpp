/*
 * Reads the suite's per-user MULT and EMPRESA values from the Windows registry under the current
 * user or, elsewhere, from an INI file found through environment lookups. readSuiteEntitySettings
 * calls suiteRegistryValue once for each value, and each call reads its source afresh.
 */
#include "app/registry_settings.h"

#include "common/ini_file.h"
#include "common/utf8_path.h"
#include "common/windows_text.h"

namespace tcerj {

namespace {

bool isSet(const std::optional<std::string>& v) {
    return v && !v->empty();
}

} // namespace

// TCERJ_REGISTRO wins when non-empty, then an absolute XDG_CONFIG_HOME, then HOME; an empty
// variable counts as unset.
std::optional<std::filesystem::path> registrySettingsFile(const EnvironmentLookup& environment) {
    if (const auto file = environment(kRegistryFileEnv); isSet(file))
        return pathFromUtf8(*file);
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (const auto config = environment("XDG_CONFIG_HOME");
        isSet(config) && pathFromUtf8(*config).is_absolute())
        return pathFromUtf8(*config) / "tcerj" / "registro.ini";
    if (const auto home = environment("HOME"); isSet(home))
        return pathFromUtf8(*home) / ".config" / "tcerj" / "registro.ini";
    return std::nullopt;
}

#ifdef _WIN32

std::string suiteRegistryValue(std::string_view name, const EnvironmentLookup&) {
    const std::wstring key = widen(kSuiteRegistryKey);
    const std::wstring value = widen(name);
    DWORD bytes = 0;
    // The first call only asks for the size in bytes, which counts the terminating null; a missing
    // value or a zero size gives empty text.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS ||
        bytes == 0)
        return {};
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr,
                     text.data(), &bytes) != ERROR_SUCCESS)
        return {};
    text.resize(bytes / sizeof(wchar_t));
    // Trailing nulls that the returned size includes are dropped before narrowing to UTF-8.
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return narrow(text);
}

#else

std::string suiteRegistryValue(std::string_view name, const EnvironmentLookup& environment) {
    const auto file = registrySettingsFile(environment);
    if (!file)
        return {};
    return IniFile::loadOrEmpty(*file).value(kSuiteRegistryKey, name);
}

#endif

SuiteEntitySettings readSuiteEntitySettings(const EnvironmentLookup& environment) {
    return {suiteRegistryValue(kRegistryMult, environment),
            suiteRegistryValue(kRegistryEmpresa, environment)};
}

} // namespace tcerj
