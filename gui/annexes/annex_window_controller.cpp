/*
 * Carries out a row click without widgets. The dates typed in the window are checked, a selection
 * is recorded and the spreadsheet folder is ensured. The row's catalogue action then runs through
 * the hooks, and any empty hook is skipped. The controller also keeps the set of (list, position)
 * pairs whose mark shows opened, which the list models read through isOpened.
 */
#include "gui/annexes/annex_window_controller.h"

#include "app/session.h"
#include "common/user_dialogs.h"
#include "common/utf8_path.h"

namespace tcerj::gui {

using annexes::Deliberation;
using annexes::RowAction;

// The fiscal year is read from the session once, here; later changes in the session reach neither
// defaultPeriod nor the selection.
AnnexWindowController::AnnexWindowController(Session& session, UserDialogs& dialogs,
                                             AnnexWindowHooks hooks)
    : session_(session), dialogs_(dialogs), hooks_(std::move(hooks)),
      fiscalYear_(session.fiscalYear()) {}

std::pair<std::string, std::string> AnnexWindowController::defaultPeriod() const {
    // The year text is appended as is to the first and last day of the year.
    return {"01/01/" + fiscalYear_, "31/12/" + fiscalYear_};
}

bool AnnexWindowController::isOpened(Deliberation list, int position) const {
    // The key pairs the deliberation, as an int, with the row position.
    return opened_.count({static_cast<int>(list), position}) > 0;
}

ClickOutcome AnnexWindowController::click(Deliberation list, int position,
                                          std::string_view startText, std::string_view endText) {
    // Dates are checked before anything else: on a problem the message names the field, focus goes
    // there, and neither selection_ nor the opened set changes.
    const auto check = annexes::checkPeriod(startText, endText);
    if (check.problem) {
        dialogs_.show(check.problem->message);
        if (hooks_.focusDate)
            hooks_.focusDate(check.problem->field);
        return ClickOutcome::DateProblem;
    }
    AnnexSelection selection;
    selection.entity = entity_;
    selection.period = *check.period;
    selection.fiscalYear = fiscalYear_;
    selection.dataRef = annexes::annexDataRef(session_.connection(), check.period->end);
    // Recorded before the row is looked up, so a click on a row with no action, or below the rows,
    // still replaces the selection.
    selection_ = selection;
    annexes::ensureSpreadsheetFolder(session_.dataFolder());

    // Null for -1 or any position past the list: 200/96 reports the report as not available, and
    // 277/17 does nothing.
    const annexes::AnnexRow* row = annexes::annexRow(list, position);
    if (!row) {
        if (list == Deliberation::D200_96) {
            dialogs_.show({"ATENÇÃO", "Relátorio Não Disponível!", MessageIcon::Information});
            return ClickOutcome::NotAvailable;
        }
        return ClickOutcome::Nothing;
    }

    ClickOutcome outcome = ClickOutcome::Nothing;
    switch (row->action) {
    case RowAction::Nothing:
        break;
    case RowAction::Document:
        outcome = openDocument(row->document);
        break;
    // The not-built check comes first and the signature check next; both return early, so neither
    // marks the row opened.
    case RowAction::Computed: {
        // A report this version does not print says so before any question about signatures.
        if (!row->annex || !annexes::isAnnexBuilt(*row->annex)) {
            dialogs_.show({"ATENÇÃO", "Relátorio Não Disponível!", MessageIcon::Information});
            return ClickOutcome::NotAvailable;
        }
        if (hooks_.signaturesReady && !hooks_.signaturesReady(entity_))
            return ClickOutcome::SignaturesFirst;
        // Only the Model6 annex maps to Model6; every other computed annex opens Model25.
        const auto model = *row->annex == annexes::ComputedAnnex::Model6
                               ? annexes::ReconciliationModel::Model6
                               : annexes::ReconciliationModel::Model25;
        if (hooks_.openReconciliation)
            hooks_.openReconciliation(model, selection);
        outcome = ClickOutcome::Reconciliation;
        break;
    }
    }
    // Reached by the Nothing, Document and Reconciliation paths, a DocumentProblem from
    // openDocument included.
    if (row->marksOpened)
        opened_.insert({static_cast<int>(list), position});
    return outcome;
}

// prepareDocument gets the definitions and data folders and the name; its problem is shown as is,
// otherwise the working copy goes to the hook, and with no hook the click counts as Document.
ClickOutcome AnnexWindowController::openDocument(const std::string& name) {
    const auto copy =
        annexes::prepareDocument(session_.definitionsFolder(), session_.dataFolder(), name);
    if (copy.problem) {
        dialogs_.show(*copy.problem);
        return ClickOutcome::DocumentProblem;
    }
    if (hooks_.openDocument && !hooks_.openDocument(*copy.workingCopy)) {
        dialogs_.show({"ATENÇÃO",
                       "Não foi possível abrir " + pathToUtf8(*copy.workingCopy) +
                           ": nenhum programa deste computador abre o documento.",
                       MessageIcon::Warning});
        return ClickOutcome::DocumentProblem;
    }
    return ClickOutcome::Document;
}

} // namespace tcerj::gui
