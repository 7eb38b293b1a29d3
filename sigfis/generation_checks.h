// What "Gerar Arquivos" checks before a generation starts, in the form's order. The first
// failure stops the generation with its message and the field to correct; the desktop
// shows it in a box and focuses the field, the command line prints it.
#pragma once

#include "app/session.h"
#include "common/error_translation.h"
#include "sigfis/generation_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::sigfis {

// The form field a failed check points at, so the form focuses it and the command line names
// its option.
enum class FormField {
    None,
    Month,
    ResponsibleName,
    ResponsibleCpf,
    TermStart,
    OutputFolder,
    Entity,
    DestinationUnit,
    ManagingUnit
};

struct GenerationCheck {
    std::optional<UserMessage> failure; // titled "Atenção"
    FormField field = FormField::None;

    // Found on the way, for the caller to show and remember once the checks pass.
    long long entity = 0;
    std::string entityName;      // TABEMPRESA.NOME
    std::string destinationName; // DESTINO.DESTI; empty without a destination unit

    bool passed() const { return !failure.has_value(); }
};

// The checks over the values typed (the settings' month: 1 to 12, 13 for every month up to
// the finished one, 0 when none is chosen). The entity must be a whole number registered in
// TABEMPRESA, and a destination unit, when given, one of the entity's; both are looked up
// with bound values. The parameter files are looked for in the session's folders.
GenerationCheck checkGeneration(const GenerationSettings& typed, Session& session);

// Every failure of the same checks at once, in the form's order, each check judged on its own
// (the destination unit only once the entity is found): what the command line reports in one
// run. Empty when the checks pass.
std::vector<GenerationCheck> generationFailures(const GenerationSettings& typed, Session& session);

// An entity code as a whole number that fits the database column, or nullopt.
std::optional<long long> parseEntityCode(std::string_view text);

// Shown when the entity has no court code and when the managing unit is blank.
const std::string& managingUnitWarning();

} // namespace tcerj::sigfis
