// The window of a code relationship: a title, the grid of local codes with their court code,
// the panel describing the current row's court code, "&OK" to save and "&Voltar" to close.
// Sources, budget units and entities use it as it is; the chart of accounts adds its filter
// boxes, legend and exchange buttons in the areas left for them. Closing with edits not
// saved asks whether to save them, discard them or stay.
#pragma once

#include "gui/relations/grid_colours.h"
#include "gui/relations/relationship_form_controller.h"
#include "gui/relations/relationship_model.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTableView;
class QHBoxLayout;

namespace Ui {
class RelationshipForm;
}

namespace tcerj::gui {

class DesktopDialogs;
class RelationshipForm;

struct RelationshipWindowSetup {
    QString caption;
    QString title;
    QString hint;
    QString saveText = QStringLiteral("&OK");
    QString closeText = QStringLiteral("&Voltar");
    GridColours colours;
    // F2 on a row: pick a court code for it. Empty: F2 does nothing.
    std::function<void(RelationshipForm&, std::size_t row)> pick;
    // Shown once the form is open when the relationship has no row.
    QString emptyText;
};

class RelationshipForm : public QWidget {
    Q_OBJECT
public:
    RelationshipForm(RelationshipWindowSetup setup,
                     std::unique_ptr<RelationshipFormController> controller,
                     DesktopDialogs& dialogs, QWidget* parent = nullptr);
    ~RelationshipForm() override;

    RelationshipFormController& controller() { return *controller_; }
    relations::CodeRelationship& relationship() { return controller_->relationship(); }
    DesktopDialogs& dialogs() { return dialogs_; }
    RelationshipView* view() const { return view_; }
    QTableView* grid() const;
    QWidget* toolArea() const;
    QHBoxLayout* legendLayout() const;
    QPushButton* addButton(const QString& text);
    QString descriptionText() const;
    QString statusText() const;

    // The relationship's row under the cursor.
    std::optional<std::size_t> currentRow() const;
    void selectRow(std::size_t row);
    // After the core changed a row by itself (a pick, an import).
    void refreshRow(std::size_t row);
    void refreshAll();
    // Shows another list; the caller settles the pending edits of this one first.
    void replaceRelationship(std::unique_ptr<relations::CodeRelationship> relationship);
    // Asks whether to save, discard or keep the pending edits; true when the window may go
    // on (saved or discarded, or nothing pending).
    bool settlePendingEdits();
    // Saves and shows the outcome; true when the save committed.
    bool save();
    // F2 on the current row.
    void pickForCurrentRow();
    void setStatus(const QString& text);
    // Run on the first show (the standard-model question of the chart, empty messages).
    std::function<void()> onFirstShow;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateDescription();
    void showRowCount();
    void finishEditing();

    std::unique_ptr<Ui::RelationshipForm> ui_;
    RelationshipWindowSetup setup_;
    std::unique_ptr<RelationshipFormController> controller_;
    DesktopDialogs& dialogs_;
    RelationshipView* view_ = nullptr;
    bool shown_ = false;
};

} // namespace tcerj::gui
