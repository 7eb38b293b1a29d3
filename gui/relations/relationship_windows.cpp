/*
 * Opens the four relationship windows: sources, budget units, allocation send and entities. Each
 * opener loads its relationship from the session's connection and fills a RelationshipWindowSetup.
 * It then creates a self-deleting RelationshipForm and adds its own extras: a pick callback, a
 * check button, or a date box with "Alterar Todas". The lambdas capture the session and the
 * dialogs by reference, so both must outlive every form opened here.
 */
#include "gui/relations/relationship_windows.h"

#include "app/session.h"
#include "gui/relations/relationship_form.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/qt_text.h"
#include "relations/allocation_send.h"
#include "relations/budget_unit_relationship.h"
#include "relations/entity_relationship.h"
#include "relations/relationship_texts.h"
#include "relations/source_relationship.h"
#include "relations/unit_problem_report.h"
#include "report/municipality_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tcerj::gui {
namespace {

RelationshipForm* makeForm(RelationshipWindowSetup setup, Session& session, DesktopDialogs& dialogs,
                           std::unique_ptr<relations::CodeRelationship> relationship,
                           QWidget* parent) {
    auto* form = new RelationshipForm(
        std::move(setup),
        std::make_unique<RelationshipFormController>(session.connection(), std::move(relationship)),
        dialogs, parent);
    // Once a close is accepted, the form deletes itself, and with it the controller and the
    // relationship.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

} // namespace

RelationshipForm* openSourceRelationship(Session& session, DesktopDialogs& dialogs,
                                         QWidget* parent) {
    auto relationship =
        std::make_unique<relations::SourceRelationship>(relations::SourceRelationship::load(
            session.connection(), session.definitionsFolder(), session.fiscalYear()));
    RelationshipWindowSetup setup;
    setup.caption = QStringLiteral("(ZEPH - SIGFIS)");
    setup.title =
        QStringLiteral("  Relacionamento dos Códigos da Fonte de Recurso com os Códigos SIGFIS");
    setup.hint = QStringLiteral("F2 - Localizar o Código da Fonte de Recurso");
    setup.colours = sourceColours();
    setup.pick = [&session](RelationshipForm& form, std::size_t row) {
        // The cast holds because this callback is set only on the form built with a
        // SourceRelationship.
        auto& sources = static_cast<relations::SourceRelationship&>(form.relationship());
        // The table may have arrived since the window opened (an update installed).
        sources.reloadCourtTable(session.definitionsFolder(), session.fiscalYear());
        CourtPickRequest request;
        request.caption = QStringLiteral("SIGFIS - Fonte de Recurso");
        request.heading = QStringLiteral(" FONTE DE RECURSO TCE - RJ");
        request.codeTitle = QStringLiteral("CÓDIGO");
        // request.rows points at the relationship's own pick list.
        request.rows = &sources.pickList();
        if (!sources.hasCourtTable())
            request.emptyText = qs(relations::kSourceTableMissingText);
        const auto chosen = form.dialogs().pickCourtCode(&form, request);
        // An empty result means nothing was chosen. A code the court-code field cannot take leaves
        // the row unchanged and only shows a warning.
        if (chosen && !sources.setText(row, sources.courtColumn(), chosen->codigo))
            form.dialogs().show(
                {"Atenção",
                 "O código " + chosen->codigo + " não cabe no campo do código do TCE da fonte.",
                 MessageIcon::Warning});
    };
    return makeForm(std::move(setup), session, dialogs, std::move(relationship), parent);
}

RelationshipForm* openBudgetUnitRelationship(Session& session, DesktopDialogs& dialogs,
                                             ReportPreviewer preview, QWidget* parent) {
    auto relationship = std::make_unique<relations::BudgetUnitRelationship>(
        relations::BudgetUnitRelationship::load(session.connection(), session.fiscalYear()));
    RelationshipWindowSetup setup;
    setup.caption = QStringLiteral("Relacionamento das Unidades Orçamentárias (ZEPH - SIGIFS)");
    setup.title = QStringLiteral("  Relacionamento das Unidades Orçamentárias [Númeração Livre]");
    setup.colours = unitColours();
    setup.emptyText = qs(relations::kNoUnitsFoundText);
    // The budget-unit form uses makeForm, then gets one extra button below the grid.
    auto* form = makeForm(std::move(setup), session, dialogs, std::move(relationship), parent);
    auto* check = form->addButton(QStringLiteral("Verificar Unidade Orçam. dos Restos a Pagar"));
    check->setToolTip(QStringLiteral("Verifica se no empenho de Restos a Pagar foi informado uma "
                                     "\nUnidade Orçamentária Existente no Cadastro de Unidades."));
    QObject::connect(
        check, &QPushButton::clicked, form,
        [&session, &dialogs, form, preview = std::move(preview)] {
            // The problems are read from the database again on every click, so they reflect the
            // current state of the data.
            const auto problems =
                relations::unitProblems(session.connection(), session.fiscalYear());
            if (problems.empty()) {
                dialogs.show({"Atenção", relations::kNoUnitProblemsText, MessageIcon::Information});
                return;
            }
            // When there are problems, the report header and the problem table go to the previewer
            // supplied by the caller.
            preview(form,
                    relations::unitProblemReport(
                        report::readMunicipalityHeader(session.connection()), session.fiscalYear()),
                    relations::unitProblemTable(problems));
        });
    return form;
}

RelationshipForm* openAllocationSend(Session& session, DesktopDialogs& dialogs, QWidget* parent) {
    auto relationship = std::make_unique<relations::AllocationSend>(
        relations::AllocationSend::load(session.connection()));
    RelationshipWindowSetup setup;
    setup.caption = qs(relations::kAllocationSendCaption);
    setup.title = qs(relations::kAllocationSendTitle);
    setup.saveText = QStringLiteral("&Salvar");
    setup.colours = allocationColours();
    auto controller =
        std::make_unique<RelationshipFormController>(session.connection(), std::move(relationship));
    // Only this window replaces the default success text, so it needs its own controller instead
    // of makeForm.
    controller->setSuccessText(relations::kAllocationSavedText);
    auto* form = new RelationshipForm(std::move(setup), std::move(controller), dialogs, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);

    // Under the grid: the date every account gets with "Alterar Todas", and the note.
    auto* box = new QWidget(form);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(qs(relations::kAllocationSendDateLabel), box));
    auto* date = new QLineEdit(box);
    date->setObjectName(QStringLiteral("DataReferencia"));
    date->setInputMask(QStringLiteral("00/00/0000;_"));
    date->setMaximumWidth(110);
    row->addWidget(date);
    auto* changeAll = new QPushButton(qs(relations::kChangeAllDatesButton), box);
    row->addWidget(changeAll);
    row->addStretch();
    lines->addLayout(row);
    lines->addWidget(new QLabel(qs(relations::kAllocationSendNote), box));
    // The date box and the note go into the legend area under the grid.
    form->legendLayout()->addWidget(box);
    QObject::connect(changeAll, &QPushButton::clicked, form, [form, date] {
        auto& accounts = static_cast<relations::AllocationSend&>(form->relationship());
        // The box's blanks are its mask's: "  /  /    " is an empty date.
        if (!accounts.setAllDates(ss(date->text()))) {
            form->dialogs().show({"Atenção", relations::kInvalidDateText, MessageIcon::Warning});
            date->setFocus();
            return;
        }
        // Every row's date may have changed, so the whole grid is re-read.
        form->refreshAll();
    });
    return form;
}

RelationshipForm* openEntityRelationship(Session& session, DesktopDialogs& dialogs,
                                         QWidget* parent) {
    auto relationship = std::make_unique<relations::EntityRelationship>(
        relations::EntityRelationship::load(session.connection()));
    RelationshipWindowSetup setup;
    setup.caption = QStringLiteral("Relacionamento das Entidades Contábeis (ZEPH - SIGFIS)");
    setup.title = QStringLiteral("  Relacionamento do Códigos da Entidade com os Códigos SIGFIS");
    setup.colours = entityColours();
    // The entity window sets neither a pick nor an empty text, so F2 does nothing and an empty
    // list shows no message.
    return makeForm(std::move(setup), session, dialogs, std::move(relationship), parent);
}

} // namespace tcerj::gui
