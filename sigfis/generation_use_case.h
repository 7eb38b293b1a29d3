// "Gerar Arquivos" from the values typed to the texts that end it, the same for the desktop
// form and `tcerj gerar`: the checks over the typed settings, the typed request they give,
// the settings to remember, the conclusion of a run and the state of each file.
#pragma once

#include "app/session.h"
#include "sigfis/generation_checks.h"
#include "sigfis/generation_request.h"
#include "sigfis/generation_run.h"
#include "sigfis/generation_settings.h"

#include <set>
#include <string>
#include <string_view>

namespace tcerj::sigfis {

// What the user marks besides the remembered settings.
struct GenerationChoices {
    bool omitProcurementNumber = false;
    std::set<std::string> files; // upper case
    bool validateOnly = false;   // run the month's queries and checks, write no file
};

struct GenerationStart {
    GenerationCheck check;
    // Both only when the checks passed.
    GenerationRequest request;
    // The typed settings with the entity and destination names found and the codes as
    // checked; only settings that passed the checks are remembered.
    GenerationSettings settingsToSave;

    bool passed() const { return check.passed(); }
};

// Checks the typed settings and, when they pass, builds the request.
GenerationStart prepareGeneration(const GenerationSettings& typed, GenerationChoices choices,
                                  Session& session);

// --- the conclusion of a run (line breaks given: '\r' in a message box) ----------------------

std::string successText(const std::string& root, std::string_view lineBreak);
std::string lockStoppedText(int month, std::string_view lineBreak);
// Only on the command line: the months an all-months run reached before the lock.
std::string monthsUpToLockText(int lastMonth);
inline constexpr const char* kCancelledText =
    "Geração cancelada: a pasta do mês em andamento ficou como estava e os arquivos seguintes "
    "não foram gerados.";
// A run that only validated: nothing was written but the error log.
inline constexpr const char* kValidatedText =
    "Validação Concluída sem Erros! Nenhum arquivo foi gravado.";
std::string validatedWithErrorsText(const std::string& errorLogFile);
inline constexpr const char* kValidatedWithErrorsInFormText =
    "Validação Concluída com Erros! Nenhum arquivo foi gravado. Clique em Visualizar Erros "
    "para Conferir!";
// The form shows the errors on its own page.
inline constexpr const char* kErrorsInFormText =
    "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!";
// The terminal printed them above the conclusion.
std::string errorsOnTerminalText(const std::string& errorLogFile);

// --- the state of a file of the list -----------------------------------------------------

// "Sendo Preenchido", "Gerado com Sucesso", "Dados incorretos no arquivo",
// "Nenhuma Informação Encontrada".
std::string fileStateText(FileState state);
// As the terminal lists it: a file with errors says how many.
std::string fileStateText(const FileEntry& entry);

} // namespace tcerj::sigfis
