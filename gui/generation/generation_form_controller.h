// What the generation form knows without its widgets: the month and file items, the
// settings file, developer mode, the two lookups' queries, the text editor's path, the
// listing of a month folder and which file a double-click opens.
#pragma once

#include "app/session.h"
#include "gui/generation/generation_memory.h"
#include "gui/shell/desktop_dialogs.h"
#include "sigfis/generation_settings.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tcerj::gui {

struct FileListItem {
    std::string text;       // as listed: "ADCONT.TXT", "AREA.TXT (FOLHA PAGTO)"
    bool fixedOff = false;  // payroll or works: always disabled and unmarked
    bool available = false; // its writer exists in this version
};

class GenerationFormController {
public:
    // developerFlag: the program was started with "design".
    GenerationFormController(Session& session, bool developerFlag);

    Session& session() { return session_; }
    const std::string& fiscalYear() const { return session_.fiscalYear(); }

    // "01 - Janeiro" .. "12 - Dezembro", "13 - Até o mês finalizado".
    static std::vector<std::string> monthItems();
    // The file check list, in the form's order.
    static const std::vector<FileListItem>& fileItems();
    // The marked items as the run's selection (upper case, no suffix).
    static std::set<std::string> selection(const std::vector<std::string>& markedItems);

    sigfis::GenerationSettings loadSettings(const sigfis::GenerationSettings& current) const;
    void saveSettings(const sigfis::GenerationSettings& settings) const;

    // "design", or a tce_debug.config beside the program.
    bool developerMode() const;

    std::optional<EntityRow> findEntity(const std::string& code);
    std::vector<EntityRow> entities();
    std::vector<DestinationRow> destinations(const std::string& entity);
    std::optional<DestinationRow> findDestination(const std::string& entity,
                                                  const std::string& code);

    // BLOCO_NOTAS of section TCERJ in ZEPH.INI.
    std::string editorPath() const;
    void saveEditorPath(const std::string& path) const;
    // The message refusing an editor path, or empty when it names a program that exists.
    static std::string editorPathProblem(const std::string& path);

    // The log a run left in LOG_ERROS.XML (its month is not kept there); empty when the
    // file is missing.
    static std::vector<LoggedError> readErrorLog(const std::filesystem::path& file);

    // The text of "Lista de Arquivos Gerados" for a month folder.
    static std::string listingText(const std::filesystem::path& monthFolder);
    // The file a double-click on a list entry names.
    static std::filesystem::path entryFile(const std::string& root, const std::string& monthItem,
                                           const std::string& caption);

private:
    Session& session_;
    bool developerFlag_;
};

} // namespace tcerj::gui
