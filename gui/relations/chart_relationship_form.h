// "Plano de Contas": the relationship of the local chart of accounts with the court's chart
// of the year. The shared relationship window with the three filter boxes and the search
// (applied in memory, so nothing typed or imported is lost to them), the colour legend, the
// F2 pick list of the court's accounts, the exchange file and the automatic relationship.
#pragma once

#include "gui/relations/relationship_form.h"

#include <memory>

class QCheckBox;
class QLineEdit;

namespace Ui {
class ChartTools;
}

namespace tcerj {
class Session;
}

namespace tcerj::relations {
class ChartRelationship;
}

namespace tcerj::gui {

class ChartFormController;

class ChartRelationshipForm : public RelationshipForm {
    Q_OBJECT
public:
    // nullptr, after telling the user, when the court's chart of the year is missing.
    static ChartRelationshipForm* open(Session& session, DesktopDialogs& dialogs,
                                       QWidget* parent = nullptr);
    ~ChartRelationshipForm() override;

    relations::ChartRelationship& chart();
    QCheckBox* invalidOnlyBox() const;
    QCheckBox* analyticOnlyBox() const;
    QCheckBox* unrelatedOnlyBox() const;
    QLineEdit* searchBox() const;

    // The buttons' actions, callable by tests.
    void exportRelationship();
    void importRelationship();
    void relateAutomatically();
    // Offered once when no account is related yet.
    void offerStandardModel();

    // Set when the automatic relationship closed the window.
    std::function<void()> onClosedByAutomatic;

private:
    ChartRelationshipForm(RelationshipWindowSetup setup,
                          std::unique_ptr<RelationshipFormController> base,
                          std::unique_ptr<ChartFormController> chart, DesktopDialogs& dialogs,
                          QWidget* parent);
    void applyFilter();
    void buildLegend();

    std::unique_ptr<Ui::ChartTools> tools_;
    std::unique_ptr<ChartFormController> chartController_;
};

} // namespace tcerj::gui
