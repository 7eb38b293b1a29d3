// What the "Dispensas / Inexigibilidades" window does, without its widgets: the list of
// entries and the current one, browsing or editing, the values typed over the entry and its
// two grids, and the messages around "Incluir", "Alterar", "Excluir", "Confirmar" and
// "Cancelar". The register reads and writes; this keeps the screen's state.
#pragma once

#include "common/user_dialogs.h"
#include "procurement/waiver_register.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tcerj::gui {

enum class WaiverMode { Browsing, Editing };

// Which controls are usable, and what the close button says.
struct WaiverControls {
    bool fields = false; // the entry's fields, its three code lists and both grids
    bool insert = true;
    bool change = true;
    bool remove = true;
    bool confirm = false;
    bool closeCancels = false; // "Cancela&r" instead of "Fecha&r"

    friend bool operator==(const WaiverControls&, const WaiverControls&) = default;
};

class WaiverRegisterController {
public:
    WaiverRegisterController(procurement::WaiverRegister& reg, UserDialogs& dialogs);

    // Reads the entities and the register; the first entry becomes current.
    void open();

    WaiverMode mode() const { return mode_; }
    WaiverControls controls() const;
    bool inserting() const { return mode_ == WaiverMode::Editing && !loaded_; }

    const std::vector<procurement::WaiverSummary>& list() const { return list_; }
    const std::vector<procurement::EntityChoice>& entities() const { return entities_; }
    // The list's current row, nothing when the register is empty.
    std::optional<std::size_t> current() const { return current_; }
    // Shows another entry of the list (while browsing; false otherwise or when it is gone).
    bool select(std::size_t row);
    std::optional<std::size_t> rowOf(std::int64_t codigo) const;

    // The entry as shown: what was read, or what is being typed.
    const procurement::WaiverEntry& shown() const { return shown_; }
    procurement::WaiverEntry& edited() { return shown_; }

    // Positions in the fixed lists of the shown entry's stored values (matched by code).
    std::optional<std::size_t> modalityItem() const;
    std::optional<std::size_t> foundationItem() const;
    std::optional<std::size_t> legalBasisItem() const;
    // A choice from a list stores the item as its column keeps it; nothing clears it.
    void chooseModality(std::optional<std::size_t> item);
    void chooseFoundation(std::optional<std::size_t> item);
    void chooseLegalBasis(std::optional<std::size_t> item);

    // "&Incluir": an empty entry with no rows; its number comes with the save.
    void beginInsert();
    // "&Alterar": the current entry, read again with its rows. False with an empty register.
    bool beginChange();
    struct ConfirmOutcome {
        bool saved = false;
        std::optional<procurement::WaiverProblem> problem; // the field to focus
    };
    // "&Confirmar": a failing check says why and names the field; a refused save says
    // "Erro ao Gravar os Dados!" with the reason and stays in editing with what was typed.
    ConfirmOutcome confirm();
    // "Cancela&r": the typed values go; the register is read again.
    void cancel();
    // "&Excluir", with the question; false when nothing was deleted.
    bool remove();

private:
    void reload(std::optional<std::int64_t> keep);
    void showCurrent();

    procurement::WaiverRegister& register_;
    UserDialogs& dialogs_;
    WaiverMode mode_ = WaiverMode::Browsing;
    std::vector<procurement::WaiverSummary> list_;
    std::vector<procurement::EntityChoice> entities_;
    std::optional<std::size_t> current_;
    std::optional<procurement::WaiverEntry> loaded_; // as read, while changing
    procurement::WaiverEntry shown_;
};

} // namespace tcerj::gui
