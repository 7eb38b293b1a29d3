// What the "Conciliações Bancárias e Regularizações" window does, without its widgets: the
// entity and month shown, the month's rows, view or edit mode of one tab, which controls are
// usable, the numbers and links typed and not yet saved, and the questions and messages
// around each operation of the register. The register does all reading and writing; this
// only keeps the screen's state and words the outcomes.
#pragma once

#include "common/user_dialogs.h"
#include "registers/reconciliation_register.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::gui {

enum class RegisterTab { Reconciliation, Regularisation };

// Browsing both tabs, or editing one of them (the other tab is then unusable).
enum class RegisterMode { View, EditReconciliation, EditRegularisation };

// Which controls of the window are usable, and what the close button says.
struct RegisterControls {
    bool reconciliationTab = true;
    bool regularisationTab = true;
    bool generateReconciliation = true;
    bool editReconciliation = true;
    bool generateRegularisation = true;
    bool editRegularisation = true;
    bool confirm = false;
    bool chooseMonth = true; // entity and month
    bool deleteMonth = true;
    bool closeCancels = false; // the close button reads "Cancelar"

    friend bool operator==(const RegisterControls&, const RegisterControls&) = default;
};

// An orphan regularisation's link as typed: the reconciliation number and its type.
struct TypedLink {
    std::optional<std::int64_t> seqConcilia;
    std::optional<std::string> tipo;
};

class ReconciliationController {
public:
    // The court's chart the generations resolve bank accounts with, read when they run.
    using ChartSource = std::function<registers::CourtChart()>;
    // Runs a long operation (the window shows a busy cursor meanwhile).
    using BusyRunner = std::function<void(const std::function<void()>&)>;

    ReconciliationController(registers::ReconciliationRegister& reg, ChartSource chart,
                             UserDialogs& dialogs);

    // Reads the entity list and shows the first entity's January.
    void open();
    const std::vector<registers::EntityChoice>& entities() const { return entities_; }
    // Shows another entity or month; pending edits are dropped (the window settles them
    // first).
    void choose(int entity, int month);
    // Reads the shown month again; pending edits are dropped.
    void reload();
    int entity() const { return entity_; }
    int month() const { return month_; }
    const registers::RegisterMonth& rows() const { return rows_; }

    RegisterMode mode() const { return mode_; }
    RegisterControls controls() const;
    void setBusyRunner(BusyRunner runner) { busy_ = std::move(runner); }
    // Called each time the rows were read again, before any message about them is shown, so
    // the grids never show rows that are gone.
    void setRowsChanged(std::function<void()> changed) { rowsChanged_ = std::move(changed); }

    // "Gerar Dados" of a tab, after the question; false when the user said no.
    bool generate(RegisterTab tab, bool relatedOnly);
    // "Alterar".
    void beginEdit(RegisterTab tab);
    // "Confirmar": true when saved (or nothing to save) and back to view mode; on a refusal
    // the message names each row and the typed values stay for correction.
    bool confirm();
    // "Cancelar": the typed values are dropped, the month read again, view mode.
    void cancel();
    // "Excluir Registros", after the question; false when the user said no.
    bool deleteMonth();

    bool hasPendingEdits() const { return !sequences_.empty() || !links_.empty(); }

    // The reconciliation grid: only SEQUENCIAL, only while that tab is edited.
    bool canEditSequence(std::size_t row) const;
    std::optional<std::int64_t> sequence(std::size_t row) const;
    bool sequenceTyped(std::size_t row) const { return sequences_.count(row) != 0; }
    bool setSequence(std::size_t row, std::int64_t value);

    // The regularisation grid: SEQ_CONCILIA and TIPO of orphan rows, only while that tab is
    // edited.
    bool canEditLink(std::size_t row) const;
    TypedLink link(std::size_t row) const;
    bool linkTyped(std::size_t row) const { return links_.count(row) != 0; }
    bool setLinkNumber(std::size_t row, std::optional<std::int64_t> value);
    bool setLinkType(std::size_t row, std::optional<std::string> value);

    // The grid under the regularisations: the reconciliation rows the row is linked with (a
    // number typed on an orphan shows the rows it would link to); none for an orphan.
    std::vector<registers::ReconciliationRow> linkedRows(std::size_t row) const;

    // The outcome as its message box: the text, then each failure on a line of its own.
    static UserMessage messageOf(const registers::RegisterOutcome& outcome);

private:
    void run(const std::function<void()>& action);
    void dropEdits();
    bool setLink(std::size_t row, const TypedLink& typed);

    registers::ReconciliationRegister& register_;
    ChartSource chart_;
    UserDialogs& dialogs_;
    BusyRunner busy_;
    std::function<void()> rowsChanged_;
    std::vector<registers::EntityChoice> entities_;
    int entity_ = 0;
    int month_ = 1;
    registers::RegisterMonth rows_;
    RegisterMode mode_ = RegisterMode::View;
    std::map<std::size_t, std::int64_t> sequences_; // reconciliation row -> typed number
    std::map<std::size_t, TypedLink> links_;        // regularisation row -> typed link
};

} // namespace tcerj::gui
