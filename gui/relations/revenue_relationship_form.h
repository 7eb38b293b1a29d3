// "Receitas Orçamentárias": the budget revenue accounts related to the court's revenue
// item table. The shared relationship window with the entity choice and "Aplicar" above
// the grid, F2 into the court item list already searched for the account's revenue code,
// and the grid's menu to mark or unmark every account for sending (saved at once).
#pragma once

#include "gui/relations/relationship_form.h"
#include "relations/revenue_relationship.h"

class QComboBox;

namespace tcerj {
class Session;
}

namespace tcerj::gui {

class RevenueRelationshipForm : public RelationshipForm {
    Q_OBJECT
public:
    static RevenueRelationshipForm* open(Session& session, DesktopDialogs& dialogs,
                                         QWidget* parent = nullptr);

    relations::RevenueRelationship& revenue();
    QComboBox* entityBox() const { return entities_; }
    // "Aplicar": the list of the entity chosen (after settling pending edits).
    void apply();
    // "Marcar Todos os Itens" / "Desmarcar Todos os Itens"
    void markAll(bool mark);

private:
    RevenueRelationshipForm(RelationshipWindowSetup setup,
                            std::unique_ptr<RelationshipFormController> controller,
                            Session& session, std::vector<relations::RevenueEntityChoice> choices,
                            DesktopDialogs& dialogs, QWidget* parent);

    Session& session_;
    std::vector<relations::RevenueEntityChoice> choices_;
    QComboBox* entities_ = nullptr;
};

} // namespace tcerj::gui
