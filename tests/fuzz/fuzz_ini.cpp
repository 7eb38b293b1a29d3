// libFuzzer target for the INI reader and writer. Besides "never crash", it checks the
// promises the rest of the program relies on: an accepted file serializes back to the
// same bytes, and after a change the file still parses and gives the value written.
#include "common/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

tcerj::IniFile reparse(const tcerj::IniFile& ini) {
    // A file the writer produced must always be readable again.
    try {
        return tcerj::IniFile::parse(ini.serialize(), "fuzz.ini");
    } catch (const tcerj::UserError&) {
        __builtin_trap();
    }
}

void setAndCheck(tcerj::IniFile& ini, const std::string& section, const std::string& key,
                 const std::string& value) {
    try {
        ini.setValue(section, key, value);
    } catch (const std::invalid_argument&) {
        return; // a name the writer cannot express; the file is left as it was
    }
    const auto again = reparse(ini);
    check(again.serialize() == ini.serialize());
    check(again.find(section, key) == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tcerj::IniFile ini;
    try {
        ini = tcerj::IniFile::parse(bytes, "fuzz.ini");
    } catch (const tcerj::IniSyntaxError&) {
        return 0;
    }
    check(ini.serialize() == bytes);

    // Values chosen to survive Windows-1252 and the reader's trimming unchanged.
    const std::string values[] = {"C:\\ZEPH_8\\", "Conciliação", "a=b;c", ""};
    const std::string& value = values[size % 4];

    const auto sections = ini.sections();
    for (const auto& section : sections) {
        for (const auto& key : ini.keys(section))
            (void)ini.find(section, key);
    }
    if (!sections.empty()) {
        const auto& section = sections[size % sections.size()];
        const auto keys = ini.keys(section);
        if (!keys.empty())
            setAndCheck(ini, section, keys[size % keys.size()], value);
        setAndCheck(ini, section, "ChaveNova", value);
    }
    setAndCheck(ini, "FUZZ", "Chave", value);

    check(ini.eraseKey("FUZZ", "chave"));
    check(!ini.find("FUZZ", "Chave").has_value());
    check(ini.eraseSection("fuzz"));
    check(!ini.hasSection("FUZZ"));
    (void)reparse(ini);
    return 0;
}
