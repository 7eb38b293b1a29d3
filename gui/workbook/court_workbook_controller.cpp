/*
 * Holds the definitions and data folders of a session and runs the workbook import against them,
 * turning its result into a UserMessage. A success lists any findings as warnings; a UserError
 * becomes an error message with written false.
 */
#include "gui/workbook/court_workbook_controller.h"

#include "app/session.h"
#include "common/error.h"
#include "common/utf8_path.h"

namespace tcerj::gui {

CourtWorkbookController::CourtWorkbookController(CourtWorkbookFolders folders)
    : folders_(std::move(folders)) {}

CourtWorkbookController CourtWorkbookController::forSession(const Session& session) {
    // The folders are read from the session once, when the controller is made.
    return CourtWorkbookController({session.definitionsFolder(), session.dataFolder()});
}

std::string CourtWorkbookController::initialWorkbookPath() const {
    // The proposed workbook is kCourtWorkbookName inside the definitions folder, as UTF-8.
    return pathToUtf8(folders_.definitions / kCourtWorkbookName);
}

std::string CourtWorkbookController::outputFolder() const {
    return pathToUtf8(folders_.definitions);
}

CourtWorkbookController::Outcome
CourtWorkbookController::run(const std::string& workbookPath,
                             CourtWorkbookProgress& progress) const {
    try {
        const CourtWorkbookImport result =
            importCourtWorkbook(pathFromUtf8(workbookPath), folders_, false, &progress);
        std::string text = kCourtWorkbookDone;
        // Findings follow a warnings header, one per line; with findings "a" and "b" the text ends
        // "\r\rAvisos:\ra\rb".
        for (std::size_t i = 0; i < result.findings.size(); ++i)
            text += (i == 0 ? "\r\rAvisos:\r" : "\r") + result.findings[i];
        return {true,
                {kCourtWorkbookTitle, text,
                 result.findings.empty() ? MessageIcon::Information : MessageIcon::Warning}};
    } catch (const UserError& e) {
        // Only UserError is caught; any other exception leaves run.
        return {false, {kCourtWorkbookTitle, e.what(), MessageIcon::Error}};
    }
}

} // namespace tcerj::gui
