// TCERJPARAM.INI: what the generation form remembers between sessions. It lives in the
// year data folder, section PCERJ; the form reads it when shown and writes it when it
// closes and when a run starts. The command line reads and writes the same file, so
// either one picks up where the other left off.
#pragma once

#include "common/ini_file.h"

#include <filesystem>
#include <string>

namespace tcerj::sigfis {

inline constexpr const char* kGenerationSettingsFile = "TCERJPARAM.INI";
inline constexpr const char* kGenerationSettingsSection = "PCERJ";

struct GenerationSettings {
    std::string nome;         // NOME: the responsible person
    std::string cpf;          // CPF
    std::string data;         // DATA: start of the person's term, as typed (dd/mm/yyyy)
    std::string caminho;      // CAMINHO: destination root folder
    std::string unidade;      // UNIDADE: the managing unit's court code
    std::string codEnt;       // COD_ENT: entity code
    std::string nomeEnt;      // NOME_ENT: entity name
    std::string codDestino;   // COD_DESTINO: destination unit code
    std::string nomeDestino;  // NOME_DESTINO: destination unit name
    int comboMes = -1;        // COMBOMES: index of the month item, 0 to 12; -1 none chosen
    bool cheio = false;       // CHEIO: list only the files that received rows
    bool relaciona = true;    // RELACIONA: leave out accounts without a relationship
    bool contaContMes = true; // CONTACONTMES: ContaCont.txt only for the month's accounts

    // 1 to 12, 13 for "13 - Até o mês finalizado", 0 when no month is chosen.
    int month() const { return comboMes >= 0 && comboMes <= 12 ? comboMes + 1 : 0; }
    void setMonth(int month) { comboMes = month >= 1 && month <= 13 ? month - 1 : -1; }

    friend bool operator==(const GenerationSettings&, const GenerationSettings&) = default;
};

std::filesystem::path generationSettingsPath(const std::filesystem::path& dataFolder);

// Loads the file over `current` as the form loads its controls: NOME only when it is not
// empty, every other key even when empty, and an absent key gives its default. A true/false
// key holding anything but True, False or a number raises UserError naming the file; a
// month index that is not a number from 0 to 12 reads as no month, as the list ignores it.
GenerationSettings readGenerationSettings(const IniFile& ini, GenerationSettings current = {});
// A missing file reads as all defaults.
GenerationSettings loadGenerationSettings(const std::filesystem::path& dataFolder,
                                          GenerationSettings current = {});

// Writes every key as the form does (flags as "True" or "False"); the rest of the file
// stays as it was.
void writeGenerationSettings(IniFile& ini, const GenerationSettings& settings);
void saveGenerationSettings(const std::filesystem::path& dataFolder,
                            const GenerationSettings& settings);

} // namespace tcerj::sigfis
