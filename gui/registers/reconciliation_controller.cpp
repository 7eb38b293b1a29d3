/*
 * Mediates between a reconciliation register and the screen for one entity and month. open loads
 * the entities and starts at the first entity and month 1. reload fetches the rows and notifies
 * rowsChanged_. In either edit mode, typed values are kept as overlays keyed by row (sequences_,
 * links_); they are read through sequence and link and sent only by confirm through saveEdits.
 * Every reload drops them. Register work goes through run, which hands it to busy_ when one is
 * set.
 */
#include "gui/registers/reconciliation_controller.h"

#include "registers/reconciliation_texts.h"

namespace tcerj::gui {

namespace texts = registers::texts;

ReconciliationController::ReconciliationController(registers::ReconciliationRegister& reg,
                                                   ChartSource chart, UserDialogs& dialogs)
    : register_(reg), chart_(std::move(chart)), dialogs_(dialogs) {}

void ReconciliationController::open() {
    entities_ = register_.entities();
    // With no entities the entity is 0, which deleteMonth treats as the question for all entities.
    entity_ = entities_.empty() ? 0 : entities_.front().code;
    month_ = 1;
    reload();
}

void ReconciliationController::choose(int entity, int month) {
    entity_ = entity;
    month_ = month;
    reload();
}

void ReconciliationController::reload() {
    // The overlays are keyed by row positions of the old rows, so they are cleared before new rows
    // load.
    dropEdits();
    rows_ = register_.load(entity_, month_);
    if (rowsChanged_)
        rowsChanged_();
}

void ReconciliationController::dropEdits() {
    sequences_.clear();
    links_.clear();
}

RegisterControls ReconciliationController::controls() const {
    RegisterControls c;
    // In View the default RegisterControls are returned unchanged. Either edit mode opens only its
    // own tab, offers confirm, and turns close into cancel.
    if (mode_ == RegisterMode::View)
        return c;
    const bool reconciliation = mode_ == RegisterMode::EditReconciliation;
    c.reconciliationTab = reconciliation;
    c.regularisationTab = !reconciliation;
    c.generateReconciliation = c.editReconciliation = false;
    c.generateRegularisation = c.editRegularisation = false;
    c.confirm = true;
    // Another month or a deletion would leave the typed values without their rows.
    c.chooseMonth = false;
    c.deleteMonth = false;
    c.closeCancels = true;
    return c;
}

// busy_ receives the action to run; without busy_ the action runs directly.
void ReconciliationController::run(const std::function<void()>& action) {
    if (busy_)
        busy_(action);
    else
        action();
}

// Each failure is appended on its own line, after a "\r".
UserMessage ReconciliationController::messageOf(const registers::RegisterOutcome& outcome) {
    UserMessage message = outcome.message;
    for (const auto& failure : outcome.failures)
        message.text += "\r" + failure;
    return message;
}

// Only in View, and only after the user agrees. The chart is fetched inside run, and the rows are
// reloaded after generating. true means the question was answered yes.
bool ReconciliationController::generate(RegisterTab tab, bool relatedOnly) {
    if (mode_ != RegisterMode::View)
        return false;
    if (!dialogs_.ask(
            {texts::kGenerateQuestionTitle, texts::kGenerateQuestion, MessageIcon::Information},
            false))
        return false;
    registers::RegisterOutcome outcome;
    run([&] {
        const registers::CourtChart chart = chart_();
        outcome = tab == RegisterTab::Reconciliation
                      ? register_.generateReconciliation(chart, entity_, month_, relatedOnly)
                      : register_.generateRegularisation(chart, entity_, month_, relatedOnly);
        reload();
    });
    // The register titles even the success "Erro": the users know the box so.
    dialogs_.show(messageOf(outcome));
    return true;
}

void ReconciliationController::beginEdit(RegisterTab tab) {
    if (mode_ != RegisterMode::View)
        return;
    dropEdits();
    mode_ = tab == RegisterTab::Reconciliation ? RegisterMode::EditReconciliation
                                               : RegisterMode::EditRegularisation;
}

bool ReconciliationController::confirm() {
    if (mode_ == RegisterMode::View)
        return false;
    std::vector<registers::Renumbering> renumbered;
    // Overlay rows are mapped through at() to the loaded rows they edit.
    for (const auto& [row, value] : sequences_)
        renumbered.push_back({rows_.reconciliation.at(row), value});
    std::vector<registers::LinkEdit> links;
    for (const auto& [row, typed] : links_)
        links.push_back({rows_.regularisation.at(row), typed.seqConcilia, typed.tipo});
    registers::RegisterOutcome outcome;
    run([&] { outcome = register_.saveEdits(entity_, month_, renumbered, links); });
    dialogs_.show(messageOf(outcome));
    // On failure the mode and the overlays stay, so the user can correct and confirm again.
    if (!outcome.ok)
        return false;
    mode_ = RegisterMode::View;
    // The regularisations that followed a renumbered row show their new number.
    reload();
    return true;
}

void ReconciliationController::cancel() {
    mode_ = RegisterMode::View;
    reload();
}

bool ReconciliationController::deleteMonth() {
    if (mode_ != RegisterMode::View)
        return false;
    const UserMessage question =
        entity_ == 0 ? UserMessage{texts::kDeleteAllQuestionTitle, texts::kDeleteAllQuestion,
                                   MessageIcon::Information}
                     : UserMessage{texts::kDeleteQuestionTitle, texts::kDeleteQuestion,
                                   MessageIcon::Information};
    if (!dialogs_.ask(question, false))
        return false;
    registers::RegisterOutcome outcome;
    run([&] {
        outcome = register_.deleteMonth(entity_, month_);
        reload();
    });
    dialogs_.show(messageOf(outcome));
    return true;
}

bool ReconciliationController::canEditSequence(std::size_t row) const {
    return mode_ == RegisterMode::EditReconciliation && row < rows_.reconciliation.size();
}

std::optional<std::int64_t> ReconciliationController::sequence(std::size_t row) const {
    if (const auto typed = sequences_.find(row); typed != sequences_.end())
        return typed->second;
    return rows_.reconciliation.at(row).sequencial;
}

bool ReconciliationController::setSequence(std::size_t row, std::int64_t value) {
    // Negative numbers are refused. If the loaded number is 7, typing 9 stores 9 and typing 7
    // again drops the entry.
    if (!canEditSequence(row) || value < 0)
        return false;
    // Typing the loaded number back is no change.
    if (rows_.reconciliation[row].sequencial == value)
        sequences_.erase(row);
    else
        sequences_[row] = value;
    return true;
}

bool ReconciliationController::canEditLink(std::size_t row) const {
    return mode_ == RegisterMode::EditRegularisation && row < rows_.regularisation.size() &&
           rows_.regularisation[row].isOrphan();
}

TypedLink ReconciliationController::link(std::size_t row) const {
    if (const auto typed = links_.find(row); typed != links_.end())
        return typed->second;
    const auto& r = rows_.regularisation.at(row);
    // An orphan shows what is stored; a linked row its reconciliation's type.
    return {r.seqConcilia, r.tipo};
}

bool ReconciliationController::setLink(std::size_t row, const TypedLink& typed) {
    if (!canEditLink(row))
        return false;
    const auto& r = rows_.regularisation[row];
    // The comparison uses storedTipo, not the displayed tipo, so only a return to the stored
    // values drops the overlay.
    if (typed.seqConcilia == r.seqConcilia && typed.tipo == r.storedTipo)
        links_.erase(row);
    else
        links_[row] = typed;
    return true;
}

bool ReconciliationController::setLinkNumber(std::size_t row, std::optional<std::int64_t> value) {
    if (value && *value < 0)
        return false;
    TypedLink typed = link(row);
    typed.seqConcilia = value;
    return setLink(row, typed);
}

bool ReconciliationController::setLinkType(std::size_t row, std::optional<std::string> value) {
    // An empty type counts as none; any other type must be the single character '1' to '5'.
    if (value && value->empty())
        value.reset();
    if (value && (value->size() != 1 || (*value)[0] < '1' || (*value)[0] > '5'))
        return false;
    TypedLink typed = link(row);
    typed.tipo = value;
    return setLink(row, typed);
}

std::vector<registers::ReconciliationRow>
ReconciliationController::linkedRows(std::size_t row) const {
    std::vector<registers::ReconciliationRow> out;
    if (row >= rows_.regularisation.size())
        return out;
    const auto& r = rows_.regularisation[row];
    // With a typed link, candidates come from rows_.linkable; without one, from the loaded links.
    // A missing number or 0 gives an empty list.
    if (const auto typed = links_.find(row); typed != links_.end()) {
        // The rows the typed number would link to: the same entity's, never number 0.
        const auto number = typed->second.seqConcilia;
        if (number && *number != 0)
            for (const auto& candidate : rows_.linkable)
                if (candidate.empresa == r.empresa && candidate.sequencial == number)
                    out.push_back(candidate);
        return out;
    }
    for (const auto* linked : rows_.linkedRows(r))
        out.push_back(*linked);
    return out;
}

} // namespace tcerj::gui
