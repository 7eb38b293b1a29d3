/*
 * Reads and writes the generation settings as keys of one INI section. Loading reads the key texts
 * over a GenerationSettings the caller passes in; saving loads the file as it is, overwrites the
 * same keys and saves it back. readFlag parses the three true/false keys and throws UserError on
 * text it cannot read. The month index goes through wholeNumber and becomes -1 when it is out of
 * range. All reads and writes use kSection, so every key lives in the same section.
 */
#include "sigfis/generation_settings.h"

#include "common/error.h"
#include "common/file_routines.h"
#include "common/text_filters.h"

#include <charconv>

namespace tcerj::sigfis {
namespace {

constexpr const char* kSection = kGenerationSettingsSection;

// Accepts an optional leading plus, which from_chars refuses on its own; from_chars already takes
// a leading minus. It gives nothing for empty text, an overflowing number or trailing characters:
// "12" gives 12 and "+3" gives 3, while " 4" and "4x" give nothing.
std::optional<long long> wholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The empty check also catches a lone "+", which is empty once its sign is removed.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// As the form's StrToBool: True or False in any case, or a number (zero is false).
bool readFlag(const IniFile& ini, const char* key, bool fallback) {
    const auto raw = ini.find(kSection, key);
    // The fallback applies only when find gives nothing; any text it does give must parse, so an
    // empty string reaches the throw.
    if (!raw)
        return fallback;
    // Comparing the upper-case copy ignores case, so "true", "True" and "TRUE" all give true.
    const std::string upper = upperAscii(*raw);
    if (upper == "TRUE")
        return true;
    if (upper == "FALSE")
        return false;
    // The number is read from the raw text: "0" gives false, and "-1" or "+2" give true.
    if (const auto number = wholeNumber(*raw))
        return *number != 0;
    throw UserError("O arquivo \"" + pathToUtf8(ini.path()) + "\" tem um valor inválido em [" +
                    kSection + "] " + key + ": \"" + *raw + "\" (use True ou False).");
}

const char* flagText(bool value) {
    return value ? "True" : "False";
}

} // namespace

std::filesystem::path generationSettingsPath(const std::filesystem::path& dataFolder) {
    return dataFolder / kGenerationSettingsFile;
}

GenerationSettings readGenerationSettings(const IniFile& ini, GenerationSettings current) {
    // Starting from the caller's settings lets NOME keep its earlier value when the file's value
    // is empty; every other field below is overwritten.
    GenerationSettings s = std::move(current);
    // An empty name keeps what the field already holds.
    if (std::string nome = ini.value(kSection, "NOME"); !nome.empty())
        s.nome = std::move(nome);
    s.cpf = ini.value(kSection, "CPF");
    s.data = ini.value(kSection, "DATA");
    s.caminho = ini.value(kSection, "CAMINHO");
    s.unidade = ini.value(kSection, "UNIDADE");
    s.codEnt = ini.value(kSection, "COD_ENT");
    s.nomeEnt = ini.value(kSection, "NOME_ENT");
    s.codDestino = ini.value(kSection, "COD_DESTINO");
    s.nomeDestino = ini.value(kSection, "NOME_DESTINO");
    // An absent COMBOMES defaults to "-1". Text that is not a number, or a number outside 0 to 12,
    // also becomes -1: "5" gives 5, while "13" and "abc" give -1.
    const auto index = wholeNumber(ini.value(kSection, "COMBOMES", "-1"));
    s.comboMes = index && *index >= 0 && *index <= 12 ? static_cast<int>(*index) : -1;
    // These fallbacks equal the struct's member defaults, so an absent flag resets to that default
    // even when current held another value.
    s.cheio = readFlag(ini, "CHEIO", false);
    s.relaciona = readFlag(ini, "RELACIONA", true);
    s.contaContMes = readFlag(ini, "CONTACONTMES", true);
    return s;
}

GenerationSettings loadGenerationSettings(const std::filesystem::path& dataFolder,
                                          GenerationSettings current) {
    // loadOrEmpty treats a missing file as an empty INI, and the result is then read over current.
    return readGenerationSettings(IniFile::loadOrEmpty(generationSettingsPath(dataFolder)),
                                  std::move(current));
}

// Writes all thirteen keys unconditionally, empty strings included, so an empty NOME is written
// even though reading skips it.
void writeGenerationSettings(IniFile& ini, const GenerationSettings& s) {
    ini.setValue(kSection, "NOME", s.nome);
    ini.setValue(kSection, "CPF", s.cpf);
    ini.setValue(kSection, "DATA", s.data);
    ini.setValue(kSection, "CAMINHO", s.caminho);
    ini.setValue(kSection, "UNIDADE", s.unidade);
    ini.setValue(kSection, "COD_ENT", s.codEnt);
    ini.setValue(kSection, "NOME_ENT", s.nomeEnt);
    ini.setValue(kSection, "COD_DESTINO", s.codDestino);
    ini.setValue(kSection, "NOME_DESTINO", s.nomeDestino);
    // The index is stored as it is, so "no month" is written as -1 and reads back as -1.
    ini.setValue(kSection, "COMBOMES", std::to_string(s.comboMes));
    ini.setValue(kSection, "CHEIO", flagText(s.cheio));
    ini.setValue(kSection, "RELACIONA", flagText(s.relaciona));
    ini.setValue(kSection, "CONTACONTMES", flagText(s.contaContMes));
}

void saveGenerationSettings(const std::filesystem::path& dataFolder,
                            const GenerationSettings& settings) {
    // Loading the existing file first and setting only these keys keeps every other section and
    // key; the file is saved once, after all keys are set.
    IniFile ini = IniFile::loadOrEmpty(generationSettingsPath(dataFolder));
    writeGenerationSettings(ini, settings);
    ini.save();
}

} // namespace tcerj::sigfis
