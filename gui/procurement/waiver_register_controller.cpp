/*
 * The controller keeps the screen state on top of the register: the list read from it, the current
 * row, the entry being shown, and, during a change, the entry as it was read. open has to run
 * first. Editing starts with beginInsert, which leaves loaded_ empty, or with beginChange, which
 * fills it. Editing ends with confirm or cancel; both return to browsing and read the list again.
 * The register's save receives both the entry as it was loaded and the entry as typed.
 */
#include "gui/procurement/waiver_register_controller.h"

#include "procurement/waiver_lists.h"

namespace tcerj::gui {

using namespace procurement;

WaiverRegisterController::WaiverRegisterController(WaiverRegister& reg, UserDialogs& dialogs)
    : register_(reg), dialogs_(dialogs) {}

void WaiverRegisterController::open() {
    entities_ = register_.entities();
    reload(std::nullopt);
}

WaiverControls WaiverRegisterController::controls() const {
    // The fields are ordered fields, insert, change, remove, confirm, closeCancels. Editing
    // enables only the fields and confirm and turns the close button into cancel; browsing is the
    // exact reverse.
    if (mode_ == WaiverMode::Editing)
        return {true, false, false, false, true, true};
    return {false, true, true, true, false, false};
}

// keep is a codigo, not a row. For example, if codigo 42 lands on row 3 after the list is read
// again, row 3 becomes current. If 42 is gone, row 0 becomes current, and an empty list leaves no
// current row.
void WaiverRegisterController::reload(std::optional<std::int64_t> keep) {
    list_ = register_.list();
    current_.reset();
    if (keep)
        current_ = rowOf(*keep);
    if (!current_ && !list_.empty())
        current_ = 0;
    showCurrent();
}

void WaiverRegisterController::showCurrent() {
    // The shown entry is cleared first, so a row whose entry cannot be opened shows blank fields
    // rather than the previous entry.
    shown_ = {};
    if (!current_)
        return;
    if (auto entry = register_.open(list_[*current_].codigo))
        shown_ = std::move(*entry);
}

bool WaiverRegisterController::select(std::size_t row) {
    // Selection is refused while editing, so values being typed are never replaced by another
    // entry.
    if (mode_ != WaiverMode::Browsing || row >= list_.size())
        return false;
    current_ = row;
    showCurrent();
    return true;
}

std::optional<std::size_t> WaiverRegisterController::rowOf(std::int64_t codigo) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i].codigo == codigo)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> WaiverRegisterController::modalityItem() const {
    return itemOfCode(modalityItems(), shown_.modalidade);
}
std::optional<std::size_t> WaiverRegisterController::foundationItem() const {
    return itemOfCode(foundationItems(), shown_.tipoFundam);
}
std::optional<std::size_t> WaiverRegisterController::legalBasisItem() const {
    return itemOfCode(legalBasisItems(), shown_.balseLegal);
}

void WaiverRegisterController::chooseModality(std::optional<std::size_t> item) {
    // Unlike the other two choose methods, this one stores the item even when it is already the
    // chosen one. A missing or out-of-range item changes nothing.
    if (item && *item < modalityItems().size())
        shown_.modalidade = storedModality(modalityItems()[*item]);
}
void WaiverRegisterController::chooseFoundation(std::optional<std::size_t> item) {
    // The stored text is cut and upper-cased: choosing the item it came from again keeps it.
    if (item && *item < foundationItems().size() && *item != foundationItem())
        shown_.tipoFundam = storedFoundation(foundationItems()[*item]);
}
void WaiverRegisterController::chooseLegalBasis(std::optional<std::size_t> item) {
    if (item && *item < legalBasisItems().size() && *item != legalBasisItem())
        shown_.balseLegal = storedLegalBasis(legalBasisItems()[*item]);
}

void WaiverRegisterController::beginInsert() {
    mode_ = WaiverMode::Editing;
    // An empty loaded_ is what inserting() reports as an insert, and it is also what save receives
    // for a new entry.
    loaded_.reset();
    shown_ = {};
}

bool WaiverRegisterController::beginChange() {
    if (!current_)
        return false;
    // The entry is read again, not taken from shown_, so a change starts from the stored state
    // with its rows. A missing entry means it was deleted elsewhere.
    auto entry = register_.open(list_[*current_].codigo);
    if (!entry) {
        dialogs_.show({"Atenção", "O registro foi excluído em outra estação de trabalho.",
                       MessageIcon::Warning});
        reload(std::nullopt);
        return false;
    }
    // The as-read copy is kept so that save can compare it with what was typed.
    loaded_ = *entry;
    shown_ = std::move(*entry);
    mode_ = WaiverMode::Editing;
    return true;
}

WaiverRegisterController::ConfirmOutcome WaiverRegisterController::confirm() {
    ConfirmOutcome out;
    if (mode_ != WaiverMode::Editing)
        return out;
    const auto saved = register_.save(loaded_, shown_);
    if (!saved.ok) {
        out.problem = saved.problem;
        UserMessage message = saved.message;
        // Each failure reason is appended on its own line, separated by "\r".
        for (const auto& f : saved.failures)
            message.text += "\r" + f;
        dialogs_.show(message);
        return out;
    }
    mode_ = WaiverMode::Browsing;
    loaded_.reset();
    // Keeping the saved codigo makes the new or changed entry the current row after the list is
    // read again.
    reload(saved.codigo);
    out.saved = true;
    return out;
}

void WaiverRegisterController::cancel() {
    mode_ = WaiverMode::Browsing;
    loaded_.reset();
    // With nothing to keep, cancel returns to the first row, not to the row that was being
    // changed.
    reload(std::nullopt);
}

bool WaiverRegisterController::remove() {
    if (mode_ != WaiverMode::Browsing)
        return false;
    if (!current_) {
        dialogs_.show({"Atenção", "Não existem registros para excluir!", MessageIcon::Warning});
        return false;
    }
    if (!dialogs_.ask({"Atenção", "Deseja realmente excluir o Registro?", MessageIcon::Warning},
                      false))
        return false;
    // The delete runs only when the question is answered yes.
    const auto removed = register_.remove(list_[*current_].codigo);
    UserMessage message = removed.message;
    for (const auto& f : removed.failures)
        message.text += "\r" + f;
    // The register's message is shown whether or not the delete succeeded, and afterwards the
    // first row becomes current.
    dialogs_.show(message);
    reload(std::nullopt);
    return removed.ok;
}

} // namespace tcerj::gui
