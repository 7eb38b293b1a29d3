/*
 * Validates and prepares what the annex window gathers before an annex runs. checkPeriod turns the
 * two typed dates into an AnnexPeriod, or into a single problem that names the edit to focus.
 * entityChoices lists the entities with the consolidated entry first, and annexDataRef builds the
 * date line from the municipality's city and state. ensureSpreadsheetFolder and prepareDocument
 * create the year's spreadsheet folder and the editable template copy, and prepareDocument reports
 * its failures as UserMessage values.
 */
#include "annexes/annex_selection.h"

#include "annexes/annex_frame.h"
#include "common/utf8_path.h"
#include "db/connection.h"
#include "db/result_set.h"
#include "report/municipality_header.h"

#include <cstdio>
#include <system_error>

namespace tcerj::annexes {

namespace fs = std::filesystem;

namespace {

// Strips spaces only, not tabs. Empty or all-space input gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Empty, or the mask's separators alone ("  /  /    ").
bool isBlankDate(std::string_view text) {
    // An empty view has no such character either, so it counts as blank.
    return text.find_first_not_of(" /") == std::string_view::npos;
}

std::optional<PeriodProblem> problem(PeriodField field, std::string text,
                                     MessageIcon icon = MessageIcon::Information) {
    return PeriodProblem{field, UserMessage{"Atenção", std::move(text), icon}};
}

} // namespace

// Checks stop at the first problem, in this order: start blank, end blank, start unparsable, end
// unparsable, end before start. Equal dates pass. The blank checks come first, so an untouched
// mask asks for a date instead of calling it invalid. The messages quote the text as typed, before
// trimming.
PeriodCheck checkPeriod(std::string_view startText, std::string_view endText) {
    PeriodCheck check;
    if (isBlankDate(startText)) {
        check.problem = problem(PeriodField::Start, "Escolha a Referência Inicial!");
        return check;
    }
    if (isBlankDate(endText)) {
        check.problem = problem(PeriodField::End, "Escolha a Referência Final!");
        return check;
    }
    const auto start = Date::parseBrazilian(trimmed(startText));
    if (!start) {
        check.problem = problem(PeriodField::Start,
                                "A Data Inicial \"" + std::string(startText) +
                                    "\" não é uma data válida. Informe-a como dd/mm/aaaa.",
                                MessageIcon::Warning);
        return check;
    }
    const auto end = Date::parseBrazilian(trimmed(endText));
    if (!end) {
        check.problem = problem(PeriodField::End,
                                "A Data Final \"" + std::string(endText) +
                                    "\" não é uma data válida. Informe-a como dd/mm/aaaa.",
                                MessageIcon::Warning);
        return check;
    }
    if (*end < *start) {
        check.problem = problem(PeriodField::End, "A Data Final é anterior à Data Inicial.",
                                MessageIcon::Warning);
        return check;
    }
    // Four bytes hold two digits and the terminator; month 3 gives "03".
    char month[4];
    std::snprintf(month, sizeof month, "%02d", end->month);
    check.period = AnnexPeriod{*start, *end, month};
    return check;
}

// A null EMPRESA reads as 0. "%02d" only pads to two digits, so 5 becomes "05 - …" and 123 stays
// "123 - …"; 24 bytes hold any int.
std::vector<EntityChoice> entityChoices(db::Connection& connection) {
    std::vector<EntityChoice> choices{{0, "00 - CONSOLIDADO"}};
    auto rows = connection.query("SELECT EMPRESA, NOME FROM TABEMPRESA");
    while (rows.next()) {
        const int code = static_cast<int>(rows.integer(0).value_or(0));
        char digits[24];
        std::snprintf(digits, sizeof digits, "%02d", code);
        choices.push_back({code, std::string(digits) + " - " + rows.textTrimmed(1).value_or("")});
    }
    return choices;
}

// Uses the municipality's city and state, even for an entity that prints its own title block.
std::string annexDataRef(db::Connection& connection, const Date& end) {
    const auto town = report::readMunicipalityHeader(connection);
    return placeAndDate(town.city, town.state, end);
}

// Errors from create_directories are discarded, and the path is returned even when the folder
// could not be made.
fs::path ensureSpreadsheetFolder(const fs::path& dataFolder) {
    const fs::path folder = dataFolder / "XLS";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// Returns a problem and no path when the master is missing. Once a working copy exists, it is used
// as it is and never compared with or refreshed from the master.
DocumentCopy prepareDocument(const fs::path& definitionsFolder, const fs::path& dataFolder,
                             const std::string& name) {
    DocumentCopy result;
    const fs::path master = definitionsFolder / "rj" / pathFromUtf8(name);
    std::error_code ec;
    if (!fs::is_regular_file(master, ec)) {
        result.problem = UserMessage{"ATENÇÃO",
                                     "Arquivo Não encontrado, Efetue uma Atualização do Módulo: "
                                     "\"ZEPH - Auxiliares (Tabdef)\"!",
                                     MessageIcon::Information};
        return result;
    }
    const fs::path folder = dataFolder / "rj";
    const fs::path working = folder / pathFromUtf8(name);
    fs::create_directories(folder, ec);
    if (!fs::exists(working, ec)) {
        // Copied under another name and renamed: a copy cut short never passes for the
        // working copy, and a copy another workstation made first is kept.
        fs::path part = working;
        // A ".copiando" file left by an earlier attempt is overwritten.
        part += ".copiando";
        fs::copy_file(master, part, fs::copy_options::overwrite_existing, ec);
        if (!ec && !fs::exists(working))
            fs::rename(part, working, ec);
        // The temporary name is removed on every path. After a successful rename it no longer
        // exists, so the removal does nothing.
        std::error_code ignored;
        fs::remove(part, ignored);
        // An error from the copy or the rename, or a working copy that is still missing, gives an
        // Error message. The message names both paths and adds the system's reason when there is
        // one.
        if (ec || !fs::exists(working)) {
            result.problem =
                UserMessage{"ATENÇÃO",
                            "Não foi possível copiar " + pathToUtf8(master) + " para " +
                                pathToUtf8(folder) + (ec ? ": " + ec.message() : std::string()),
                            MessageIcon::Error};
            return result;
        }
    }
    result.workingCopy = working;
    return result;
}

} // namespace tcerj::annexes
