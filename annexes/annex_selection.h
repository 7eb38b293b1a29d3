// What the annex window collects before an annex starts: the reference period typed as
// dd/mm/aaaa, the entity (0 for the consolidated), the place-and-date line printed above the
// signatures; and the document templates, copied once from the definitions folder to the
// year's folder so that the user's edits survive.
#pragma once

#include "common/date.h"
#include "common/error_translation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::annexes {

struct AnnexPeriod {
    Date start;
    Date end;
    std::string monthRef; // the end date's month, two digits
};

enum class PeriodField { Start, End };

struct PeriodProblem {
    PeriodField field; // the edit to focus
    UserMessage message;
};

// Both dates checked, the start first: an empty date (or one with only its separators) is
// "Escolha a Referência Inicial!" / "Escolha a Referência Final!", a text that is not a real
// dd/mm/aaaa date says so; nothing here reaches a query unchecked.
struct PeriodCheck {
    std::optional<AnnexPeriod> period;
    std::optional<PeriodProblem> problem;
};
PeriodCheck checkPeriod(std::string_view startText, std::string_view endText);

// An item of the entity list: "00 - CONSOLIDADO" first, then each TABEMPRESA row in the
// order the table gives them, the code with at least two digits. The code is kept apart from
// the text, so codes of any size are chosen as they are.
struct EntityChoice {
    int code = 0;
    std::string text;
};
std::vector<EntityChoice> entityChoices(db::Connection& connection);

// "Niterói/RJ, 31 de dezembro de 2015.": the municipality's city and state and the end date.
std::string annexDataRef(db::Connection& connection, const Date& end);

// The year's spreadsheet folder <D>/XLS, created with its parents when missing.
std::filesystem::path ensureSpreadsheetFolder(const std::filesystem::path& dataFolder);

// A document template made ready to open: the working copy <D>/rj/<name>, copied from the
// master <TD>/rj/<name> when it is not there yet (an existing copy is never replaced).
struct DocumentCopy {
    std::optional<std::filesystem::path> workingCopy;
    std::optional<UserMessage> problem; // the master is missing, or the copy failed
};
DocumentCopy prepareDocument(const std::filesystem::path& definitionsFolder,
                             const std::filesystem::path& dataFolder, const std::string& name);

} // namespace tcerj::annexes
