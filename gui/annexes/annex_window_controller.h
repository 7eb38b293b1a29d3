// What a click on an annex row does, without widgets: the reference dates checked, the
// selection state rewritten (dates, month, place-and-date line), the year's XLS folder made,
// the entity's signatures checked for the computed reports, then the row's action: the bank
// reconciliation dialog, a document template opened with the desktop's program, "Relátorio
// Não Disponível!" for a report this version does not print, or nothing.
#pragma once

#include "annexes/annex_catalogue.h"
#include "annexes/annex_selection.h"
#include "annexes/bank_reconciliation.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tcerj {
class Session;
class UserDialogs;
} // namespace tcerj

namespace tcerj::gui {

// What the models read when they start: the state of the click that started them.
struct AnnexSelection {
    int entity = 0; // 0: consolidated
    annexes::AnnexPeriod period;
    std::string dataRef; // "Niterói/RJ, 31 de dezembro de 2015."
    std::string fiscalYear;
};

// The screen's part of a click; the window gives the real ones, the tests record.
struct AnnexWindowHooks {
    // The edit to focus after a date message.
    std::function<void(annexes::PeriodField)> focusDate;
    // The check before a computed report: true to go on (with or without signatures); false
    // when the user chose to define them (the signature dialog has then been shown).
    std::function<bool(int entity)> signaturesReady;
    // The reconciliation dialog of the model, modal.
    std::function<void(annexes::ReconciliationModel, const AnnexSelection&)> openReconciliation;
    // Opens the document with the program the desktop associates with it; false when none
    // could open it.
    std::function<bool(const std::filesystem::path&)> openDocument;
};

enum class ClickOutcome {
    DateProblem,     // a date message was shown
    SignaturesFirst, // the user went to define the signatures
    Reconciliation,  // the reconciliation dialog ran
    Document,        // the working copy was opened
    DocumentProblem, // the template is missing or could not be opened
    NotAvailable,    // "Relátorio Não Disponível!"
    Nothing,         // a row that is only listed, or a click beside the 277/17 rows
};

class AnnexWindowController {
public:
    AnnexWindowController(Session& session, UserDialogs& dialogs, AnnexWindowHooks hooks);

    // "01/01/<year>" and "31/12/<year>" of the database's fiscal year.
    std::pair<std::string, std::string> defaultPeriod() const;
    const std::string& fiscalYear() const { return fiscalYear_; }

    int entity() const { return entity_; }
    void setEntity(int entity) { entity_ = entity; }

    // A click on the row (-1: beside every row) with the dates as typed.
    ClickOutcome click(annexes::Deliberation list, int position, std::string_view startText,
                       std::string_view endText);

    // The selection of the last click that passed the date checks.
    const std::optional<AnnexSelection>& selection() const { return selection_; }
    // Whether the row's mark says "opened".
    bool isOpened(annexes::Deliberation list, int position) const;

private:
    ClickOutcome openDocument(const std::string& name);

    Session& session_;
    UserDialogs& dialogs_;
    AnnexWindowHooks hooks_;
    std::string fiscalYear_;
    int entity_ = 0;
    std::optional<AnnexSelection> selection_;
    std::set<std::pair<int, int>> opened_;
};

} // namespace tcerj::gui
