// What the "Cadastro de Responsáveis" window does, without its widgets: the person shown and
// the values typed over it, browsing or editing, the responsibilities the chosen kind of
// signature offers and the annexes they sign, the list of the second tab with its search, the
// moves through that list, and the messages around each operation. The register reads and
// writes; this keeps the screen's state and words the outcomes.
#pragma once

#include "common/user_dialogs.h"
#include "registers/responsible_persons.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tcerj {
class IniFile;
}

namespace tcerj::gui {

enum class PersonsMode { Browsing, Inserting, Changing };

enum class PersonMove { First, Prior, Next, Last };

// Which controls are usable, and what the close button says.
struct PersonsControls {
    bool fields = false;  // entity, name, staff number, position
    bool lists = false;   // kind of signature and of responsibility
    bool insert = true;   // "&Inserir"
    bool change = false;  // "&Alterar": a person is shown
    bool remove = false;  // "&Excluir": a person is shown
    bool navigate = true; // first, prior, next, last; the list's double-click
    bool confirm = false; // "&Ok"
    bool closeCancels = false;

    friend bool operator==(const PersonsControls&, const PersonsControls&) = default;
};

// What typing an entity code found.
enum class EntityEntry { Blank, Found, Unknown };

class ResponsiblePersonsController {
public:
    // Reads the configuration file whose [TCERJ] signatories the opening takes in.
    using IniSource = std::function<IniFile()>;

    ResponsiblePersonsController(registers::ResponsiblePersons& persons, UserDialogs& dialogs);

    // The window opens: the register is filled from the entity register (when empty) and
    // from the configuration file, then listed. A filling that failed is told once, with
    // what failed; the window opens anyway.
    void open(const IniSource& ini);

    PersonsMode mode() const { return mode_; }
    PersonsControls controls() const;

    // The person shown as it was read; nothing before one is opened or while inserting.
    const std::optional<registers::ResponsiblePerson>& loaded() const { return loaded_; }
    // The fields as shown (typed values while editing).
    const registers::ResponsiblePerson& shown() const { return shown_; }
    // The number field: empty until the person is saved.
    std::string codeText() const;
    const std::string& entityName() const { return entityName_; }

    // The responsibilities the shown kind of signature offers, and the one selected among
    // them (empty when the person's is not offered).
    const std::vector<std::string>& responsibilityItems() const;
    std::string selectedResponsibility() const;
    // "Aplica-se aos Anexos ..." for the selected responsibility.
    std::string annexText() const;

    // The second tab's list, and its count line.
    const std::vector<registers::ResponsiblePerson>& list() const { return list_; }
    const std::string& search() const { return search_; }
    void setSearch(const std::string& text);
    void reloadList();
    std::string countText() const;

    // Shows a person; "Erro ao Abrir o Registro!" when it cannot be read (false).
    bool openPerson(std::int64_t empresa, std::int64_t codigo);
    // Moves through the list from the shown person; false when there is nowhere to go.
    // `shownOrder` holds the list's rows in the order the grid shows them (after a title
    // click); empty means the list's own order.
    bool move(PersonMove where, const std::vector<std::size_t>& shownOrder = {});

    // Typed values while editing.
    EntityEntry enterEntity(const std::string& text);
    // The entity the lookup gave.
    void chooseEntity(std::int64_t empresa, const std::string& name);
    void setName(const std::string& text) { shown_.nome = text; }
    void setStaffNumber(const std::string& text) { shown_.matricula = text; }
    void setPosition(const std::string& text) { shown_.cargo = text; }
    // The responsibility is kept only when the new kind offers it.
    void setSignatureKind(const std::string& kind);
    void setResponsibility(const std::string& responsibility);

    // "&Inserir": an empty person; the focus goes to the entity.
    bool beginInsert();
    // "&Alterar": the shown person; the focus goes to the name.
    bool beginChange();
    // "&Ok". A failing check shows its message and names the field to focus; a refused save
    // says why and stays in editing with the typed values; a new person's number is shown
    // once saved.
    struct ConfirmOutcome {
        bool saved = false;
        std::optional<registers::PersonField> focus;
    };
    ConfirmOutcome confirm();
    // "Cancelar": the typed values are dropped.
    void cancel();
    // "&Excluir": false when refused (said why; the person stays shown).
    bool remove();

private:
    void show(const registers::ResponsiblePerson& person);
    void clearShown();

    registers::ResponsiblePersons& persons_;
    UserDialogs& dialogs_;
    PersonsMode mode_ = PersonsMode::Browsing;
    std::optional<registers::ResponsiblePerson> loaded_;
    registers::ResponsiblePerson shown_;
    std::string entityName_;
    std::vector<registers::ResponsiblePerson> list_;
    std::string search_;
};

} // namespace tcerj::gui
