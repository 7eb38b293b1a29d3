/*
 * Keeps the state of the responsible-persons screen over the ResponsiblePersons register. That
 * state is the mode, loaded_ (the person as read), shown_ (the fields as shown or typed) and list_
 * (the result of the current search). Browsing allows opening, moving, removing and starting an
 * edit; beginInsert or beginChange switches to editing, and confirm or cancel returns to browsing.
 * Failures are reported to the user through UserDialogs.
 */
#include "gui/registers/responsible_persons_controller.h"

#include "common/ini_file.h"
#include "common/text_filters.h"
#include "gui/registers/reconciliation_controller.h"
#include "registers/responsible_kinds.h"

#include <algorithm>
#include <exception>

namespace tcerj::gui {
namespace {

// The outcome as its message box: the text, then each failure on a line of its own.
UserMessage messageOf(const registers::RegisterOutcome& outcome) {
    // Reuses ReconciliationController's wording, so outcomes read the same in both windows.
    return ReconciliationController::messageOf(outcome);
}

// The match is exact: a responsibility that differs in case or spacing counts as not offered.
bool offers(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

ResponsiblePersonsController::ResponsiblePersonsController(registers::ResponsiblePersons& persons,
                                                           UserDialogs& dialogs)
    : persons_(persons), dialogs_(dialogs) {}

// Only reading the ini file and importing from it are guarded; an exception thrown there becomes
// one more failure line.
void ResponsiblePersonsController::open(const IniSource& ini) {
    // Both fillings run every time; whatever failed is told in one message.
    std::vector<std::string> failed;
    const registers::RegisterOutcome seeded = persons_.seedFromEntities();
    if (!seeded.ok)
        failed.push_back(messageOf(seeded).text);
    try {
        IniFile file = ini();
        const registers::RegisterOutcome imported = persons_.importIniSignatories(file);
        if (!imported.ok)
            failed.push_back(messageOf(imported).text);
    } catch (const std::exception& e) {
        failed.push_back(std::string("O ZEPH.INI não pôde ser lido: ") + e.what());
    }
    if (!failed.empty()) {
        std::string text;
        // Failures are joined by "\r\r", so failures A and B become "A\r\rB", one message box in
        // all.
        for (const auto& f : failed)
            text += (text.empty() ? "" : "\r\r") + f;
        dialogs_.show({"Erro", text, MessageIcon::Error});
    }
    // The mode goes back to browsing and the search is emptied before listing.
    mode_ = PersonsMode::Browsing;
    search_.clear();
    reloadList();
}

// While browsing, insert and navigate keep their defaults, and change and remove need a loaded
// person. While inserting or changing, only the fields, the lists, confirm and the cancelling
// close button are usable.
PersonsControls ResponsiblePersonsController::controls() const {
    PersonsControls c;
    if (mode_ == PersonsMode::Browsing) {
        c.change = c.remove = loaded_.has_value();
        return c;
    }
    c.fields = c.lists = true;
    c.insert = c.change = c.remove = c.navigate = false;
    c.confirm = true;
    c.closeCancels = true;
    return c;
}

// A code of zero or less, as a person being inserted has, shows an empty number field.
std::string ResponsiblePersonsController::codeText() const {
    return shown_.codigo > 0 ? std::to_string(shown_.codigo) : std::string();
}

const std::vector<std::string>& ResponsiblePersonsController::responsibilityItems() const {
    return registers::responsibilitiesOf(shown_.tipoRelat);
}

std::string ResponsiblePersonsController::selectedResponsibility() const {
    // Older data may hold a responsibility the kind does not offer: the list shows no
    // choice, and the value stays as it is unless another is chosen.
    return offers(responsibilityItems(), shown_.tipoResp) ? shown_.tipoResp : std::string();
}

std::string ResponsiblePersonsController::annexText() const {
    return registers::annexText(selectedResponsibility());
}

// Every change of the search text reads the list again from the register.
void ResponsiblePersonsController::setSearch(const std::string& text) {
    search_ = text;
    reloadList();
}

void ResponsiblePersonsController::reloadList() {
    list_ = persons_.list(search_);
}

std::string ResponsiblePersonsController::countText() const {
    return ".: " + std::to_string(list_.size()) + " Registros encontrados.";
}

// The entity name is looked up from the register; an entity it does not know leaves the name
// empty.
void ResponsiblePersonsController::show(const registers::ResponsiblePerson& person) {
    shown_ = person;
    entityName_.clear();
    if (person.empresa)
        entityName_ = persons_.entityName(*person.empresa).value_or("");
}

void ResponsiblePersonsController::clearShown() {
    shown_ = {};
    entityName_.clear();
}

// Works only while browsing. A missing person and a read that throws give the same message, and
// loaded_ stays as it was.
bool ResponsiblePersonsController::openPerson(std::int64_t empresa, std::int64_t codigo) {
    if (mode_ != PersonsMode::Browsing)
        return false;
    try {
        if (auto person = persons_.open(empresa, codigo)) {
            loaded_ = person;
            show(*person);
            return true;
        }
    } catch (const std::exception&) {
        // told below, as a person that is not there
    }
    dialogs_.show({"Erro", "Erro ao Abrir o Registro!", MessageIcon::Error});
    return false;
}

// shownOrder holds indices into list_, and an index outside list_ makes at() throw. With no loaded
// person, or one missing from the order, at is -1, so Next and Prior both go to row 0. With 5 rows
// and at = 4, Next gives min(5, 4) = 4, which equals at, so the move returns false.
bool ResponsiblePersonsController::move(PersonMove where,
                                        const std::vector<std::size_t>& shownOrder) {
    if (mode_ != PersonsMode::Browsing)
        return false;
    std::vector<std::size_t> order = shownOrder;
    if (order.empty()) {
        if (list_.empty())
            reloadList();
        for (std::size_t i = 0; i < list_.size(); ++i)
            order.push_back(i);
    }
    if (order.empty())
        return false;
    const auto size = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t at = -1;
    if (loaded_) {
        const auto found = std::find_if(order.begin(), order.end(), [this](std::size_t row) {
            const auto& p = list_.at(row);
            return p.empresa == loaded_->empresa && p.codigo == loaded_->codigo;
        });
        if (found != order.end())
            at = found - order.begin();
    }
    std::ptrdiff_t to = 0;
    switch (where) {
    case PersonMove::First:
        to = 0;
        break;
    case PersonMove::Prior:
        to = std::max<std::ptrdiff_t>(at - 1, 0);
        break;
    case PersonMove::Next:
        to = std::min(at + 1, size - 1);
        break;
    case PersonMove::Last:
        to = size - 1;
        break;
    }
    if (to == at)
        return false;
    const auto& row = list_.at(order.at(static_cast<std::size_t>(to)));
    // A row without an entity cannot be opened and counts as no move.
    return row.empresa && openPerson(*row.empresa, row.codigo);
}

EntityEntry ResponsiblePersonsController::enterEntity(const std::string& text) {
    const std::string code = trim(text);
    if (code.empty()) {
        shown_.empresa.reset();
        entityName_.clear();
        return EntityEntry::Blank;
    }
    // At most nine characters that digitsOnly leaves unchanged are parsed. Nine digits always fit
    // in int64, so stoll cannot overflow; "  042 ", for example, is trimmed and looks up entity
    // 42.
    const bool digits = code.size() <= 9 && digitsOnly(code) == code;
    if (digits) {
        const std::int64_t empresa = std::stoll(code);
        if (auto name = persons_.entityName(empresa)) {
            shown_.empresa = empresa;
            entityName_ = *name;
            return EntityEntry::Found;
        }
    }
    shown_.empresa.reset();
    entityName_.clear();
    return EntityEntry::Unknown;
}

void ResponsiblePersonsController::chooseEntity(std::int64_t empresa, const std::string& name) {
    shown_.empresa = empresa;
    entityName_ = name;
}

// Changing the kind drops a responsibility that the new kind does not offer.
void ResponsiblePersonsController::setSignatureKind(const std::string& kind) {
    shown_.tipoRelat = kind;
    if (!offers(responsibilityItems(), shown_.tipoResp))
        shown_.tipoResp.clear();
}

void ResponsiblePersonsController::setResponsibility(const std::string& responsibility) {
    shown_.tipoResp = responsibility;
}

// loaded_ is kept, so a cancelled insert shows the previously opened person again.
bool ResponsiblePersonsController::beginInsert() {
    if (mode_ != PersonsMode::Browsing)
        return false;
    mode_ = PersonsMode::Inserting;
    clearShown();
    return true;
}

bool ResponsiblePersonsController::beginChange() {
    if (mode_ != PersonsMode::Browsing || !loaded_)
        return false;
    mode_ = PersonsMode::Changing;
    return true;
}

// In browsing it returns {false, no field}. The check runs before anything is written, and a
// failing check names the field to focus.
ResponsiblePersonsController::ConfirmOutcome ResponsiblePersonsController::confirm() {
    if (mode_ == PersonsMode::Browsing)
        return {};
    if (const auto problem = registers::checkPerson(shown_)) {
        dialogs_.show({"Atenção", problem->message, MessageIcon::Warning});
        return {false, problem->field};
    }
    registers::RegisterOutcome outcome;
    std::int64_t code = 0;
    if (mode_ == PersonsMode::Inserting) {
        outcome = persons_.insert(shown_, &code);
    } else {
        // A change keeps the stored code; an insert gets its new code through the out parameter.
        code = loaded_->codigo;
        outcome = persons_.update(*loaded_, shown_);
    }
    if (!outcome.ok) {
        // Nothing was written: the typed values stay for another try or "Cancelar".
        dialogs_.show(messageOf(outcome));
        return {};
    }
    mode_ = PersonsMode::Browsing;
    reloadList();
    // Read back as stored: a new person shows the number it was given.
    loaded_ = persons_.open(*shown_.empresa, code);
    if (loaded_)
        show(*loaded_);
    else
        clearShown();
    return {true, std::nullopt};
}

// Returns to the person as read, or to empty fields when none was loaded.
void ResponsiblePersonsController::cancel() {
    if (mode_ == PersonsMode::Browsing)
        return;
    mode_ = PersonsMode::Browsing;
    if (loaded_)
        show(*loaded_);
    else
        clearShown();
}

// The outcome's message is shown and the list is reloaded whether the removal worked or not; only
// a success forgets the loaded person.
bool ResponsiblePersonsController::remove() {
    if (mode_ != PersonsMode::Browsing || !loaded_)
        return false;
    const registers::RegisterOutcome outcome = persons_.remove(*loaded_);
    dialogs_.show(messageOf(outcome));
    reloadList();
    if (!outcome.ok)
        return false;
    loaded_.reset();
    clearShown();
    return true;
}

} // namespace tcerj::gui
