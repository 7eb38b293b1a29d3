/*
 * Builds the budget revenue relationship window on top of the shared relationship form. open()
 * loads the revenue relationship unfiltered, warns when the court item list is missing, and hands
 * the relationship to a controller. The constructor adds an entity box with "Aplicar" and a grid
 * context menu. apply() reloads the relationship for the chosen entity and swaps it in, while
 * markAll() writes the send mark on every account at once and refreshes the grid. The row pick
 * goes through pickRevenueItem, which writes the chosen court code into that row.
 */
#include "gui/relations/revenue_relationship_form.h"

#include "app/session.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/qt_text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace tcerj::gui {
namespace {

using relations::RevenueRelationship;

// The static_cast relies on every relationship this form holds being built as a
// RevenueRelationship, in open() and in apply(). The request points at the relationship's own item
// list rather than a copy. A cancelled pick returns no value and leaves the row unchanged.
void pickRevenueItem(RelationshipForm& form, std::size_t row) {
    auto& revenue = static_cast<RevenueRelationship&>(form.relationship());
    CourtPickRequest request;
    request.caption = QStringLiteral("SIGFIS - Especificação Receita");
    request.heading = qs(revenue.pickTitle(row));
    request.codeTitle = QStringLiteral("CÓDIGO");
    request.rows = &revenue.courtItems();
    request.courtItems = true;
    request.initialSearch = qs(revenue.pickSearch(row));
    if (const auto chosen = form.dialogs().pickCourtCode(&form, request))
        revenue.setText(row, RevenueRelationship::kCourtCode, chosen->codigo);
}

} // namespace

RevenueRelationshipForm* RevenueRelationshipForm::open(Session& session, DesktopDialogs& dialogs,
                                                       QWidget* parent) {
    // std::nullopt loads the accounts with no entity filter; apply() later narrows the list to one
    // entity.
    auto revenue = std::make_unique<RevenueRelationship>(RevenueRelationship::load(
        session.connection(), std::nullopt, session.definitionsFolder(), session.fiscalYear()));
    // A missing court item list only warns; the window still opens.
    if (!revenue->hasCourtItems())
        dialogs.show({"Atenção", relations::kRevenueItemsMissingText, MessageIcon::Information});
    RelationshipWindowSetup setup;
    setup.caption = QStringLiteral("   Relacionamento da Receita Orçamentária");
    setup.title = QStringLiteral(" Relacionamento da Receita Orçamentária\n Preencha a Coluna "
                                 "Plano TCE");
    setup.hint =
        QStringLiteral("Setas de Direção = Navegação    F2 - para Relacionar Receitas do TCE");
    setup.saveText = QStringLiteral("&Salvar");
    setup.colours = revenueColours();
    setup.pick = pickRevenueItem;
    auto controller =
        std::make_unique<RelationshipFormController>(session.connection(), std::move(revenue));
    controller->setSuccessText(relations::kRevenueSavedText);
    auto* form = new RevenueRelationshipForm(std::move(setup), std::move(controller), session,
                                             relations::loadRevenueEntities(session.connection()),
                                             dialogs, parent);
    // With WA_DeleteOnClose the form deletes itself when closed, so the returned pointer is only
    // good while the window is open.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

RevenueRelationshipForm::RevenueRelationshipForm(
    RelationshipWindowSetup setup, std::unique_ptr<RelationshipFormController> controller,
    Session& session, std::vector<relations::RevenueEntityChoice> choices, DesktopDialogs& dialogs,
    QWidget* parent)
    : RelationshipForm(std::move(setup), std::move(controller), dialogs, parent), session_(session),
      choices_(std::move(choices)) {
    auto* group = new QGroupBox(QStringLiteral(" Selecione a Entidade"), toolArea());
    auto* row = new QHBoxLayout(group);
    entities_ = new QComboBox(group);
    // Each line keeps its place in the choices: the entity's code is never read back from
    // the text.
    for (const auto& choice : choices_)
        entities_->addItem(qs(choice.text));
    // Index -1 leaves no entity selected, so "Aplicar" before a choice shows the select-entity
    // message instead of loading the first entity.
    entities_->setCurrentIndex(-1);
    entities_->setMinimumWidth(360);
    auto* applyButton = new QPushButton(QStringLiteral("Aplicar"), group);
    row->addWidget(entities_);
    row->addWidget(applyButton);
    row->addStretch();
    toolArea()->layout()->addWidget(group);
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });

    // CustomContextMenu makes the grid emit customContextMenuRequested instead of showing a
    // default menu. The position arrives in viewport coordinates, hence mapToGlobal on the
    // viewport.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(qs(relations::kMarkAllText), this, [this] { markAll(true); });
        menu.addAction(qs(relations::kUnmarkAllText), this, [this] { markAll(false); });
        menu.exec(grid()->viewport()->mapToGlobal(at));
    });
    grid()->setColumnWidth(RevenueRelationship::kCourtCode, 150);
    grid()->setColumnWidth(RevenueRelationship::kName, 380);
}

RevenueRelationship& RevenueRelationshipForm::revenue() {
    return static_cast<RevenueRelationship&>(relationship());
}

void RevenueRelationshipForm::apply() {
    const int chosen = entities_->currentIndex();
    if (chosen < 0) {
        dialogs().show({relations::kSelectEntityTitle, relations::kSelectEntityText,
                        MessageIcon::Information});
        return;
    }
    // Edits are settled before the relationship is replaced, since the replacement drops the
    // current one. If settling fails, the current list stays.
    if (!settlePendingEdits())
        return;
    // The combo index addresses choices_ directly because both were filled in the same order.
    replaceRelationship(std::make_unique<RevenueRelationship>(RevenueRelationship::load(
        session_.connection(), choices_[static_cast<std::size_t>(chosen)].filter(),
        session_.definitionsFolder(), session_.fiscalYear())));
}

void RevenueRelationshipForm::markAll(bool mark) {
    // The marks are written through the connection at once, not through the form's save. The
    // outcome is shown with the controller's usual save message.
    const auto outcome = revenue().markAll(session_.connection(), mark);
    dialogs().show(controller().saveMessage(outcome));
    // After the redraw the cursor returns to the first row, but only when the grid has rows.
    refreshAll();
    if (view()->rowCount() > 0)
        grid()->setCurrentIndex(view()->index(0, 0));
}

} // namespace tcerj::gui
