// The relationship windows the main window opens from its "Relacionamento" group: each is
// the shared relationship window over its own relationship, with its captions, colours and
// pick list.
#pragma once

#include "report/report_model.h"

#include <functional>

class QWidget;

namespace tcerj {
class Session;
}

namespace tcerj::gui {

class DesktopDialogs;
class RelationshipForm;

// How the unit window previews its problem report; tests replace it.
using ReportPreviewer = std::function<void(QWidget* parent, report::Report, report::Table)>;

// "Fontes de Recursos"
RelationshipForm* openSourceRelationship(Session& session, DesktopDialogs& dialogs,
                                         QWidget* parent = nullptr);
// "Unidades Orçamentárias", with "Verificar Unidade Orçam. dos Restos a Pagar".
RelationshipForm* openBudgetUnitRelationship(Session& session, DesktopDialogs& dialogs,
                                             ReportPreviewer preview, QWidget* parent = nullptr);
// "Acertar Envio Dotação Orçam."
RelationshipForm* openAllocationSend(Session& session, DesktopDialogs& dialogs,
                                     QWidget* parent = nullptr);
// "Entidades Contabeis"
RelationshipForm* openEntityRelationship(Session& session, DesktopDialogs& dialogs,
                                         QWidget* parent = nullptr);

} // namespace tcerj::gui
