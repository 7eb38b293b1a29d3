/*
 * Builds and runs the chart-of-accounts relationship window on top of the shared RelationshipForm,
 * adding filters, a colour legend, the court account pick list and three buttons. open loads the
 * year's court chart, wraps it in a ChartRelationship owned by the base controller and gives a
 * ChartFormController a reference to that same object. The filters and search only install a row
 * predicate on the view, so the in-memory rows and their edits are untouched. Export, import,
 * standard model and automatic actions call the ChartFormController and show its messages,
 * refreshing the grid where rows changed.
 */
#include "gui/relations/chart_relationship_form.h"

#include "app/session.h"
#include "common/utf8_path.h"
#include "gui/relations/chart_form_controller.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/qt_text.h"
#include "relations/chart_relationship.h"
#include "ui_chart_tools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tcerj::gui {
namespace {

// Passed as the pick request's empty text; the pick dialog shows it when the court's chart has no
// rows.
constexpr const char* kChartEmptyText =
    "Plano de Contas não encontrado!!\rNecessário importa-lo através do Menu \"Utilitários\" > "
    "\"ImportarXLS\".\r\rObs.: A importação é feita através de um arquivo xls que contem os "
    "dados do plano de conta e outras informações. Caso o exercicio não estiver presente, será "
    "necessário acessar o site do tribunal e incluir as informações manualmente o xls para "
    "depois importa-lo.";

void pickChartAccount(RelationshipForm& form, std::size_t row) {
    // The cast holds because open always builds this window over a ChartRelationship.
    auto& chart = static_cast<relations::ChartRelationship&>(form.relationship());
    if (chart.isLocalSynthetic(row))
        return; // F2 does nothing on an account that takes no code
    CourtPickRequest request;
    request.caption = QStringLiteral("SIGFIS - Elenco de Contas TCE - RJ");
    request.heading = qs(chart.balco(row) + " - " + chart.title(row));
    // The pick dialog reads the court rows through this pointer, so the chart must stay alive
    // while the dialog is open.
    request.rows = &chart.chart().rows();
    request.chartOfAccounts = true;
    request.emptyText = qs(kChartEmptyText);
    const auto chosen = form.dialogs().pickCourtCode(&form, request);
    if (!chosen)
        return;
    // A court code of tipo "0" is refused with a message and the row keeps its code.
    if (chosen->tipo == "0") {
        form.dialogs().show(
            {"Atenção", relations::kSyntheticAccountRefused, MessageIcon::Information});
        return;
    }
    // The code is only set on the in-memory row; it reaches the database with the window's save.
    chart.setText(row, relations::ChartRelationship::kCode, chosen->codigo);
}

} // namespace

ChartRelationshipForm* ChartRelationshipForm::open(Session& session, DesktopDialogs& dialogs,
                                                   QWidget* parent) {
    auto chart = relations::loadYearChart(session);
    // Without the court's chart of the year there is nothing to relate, so the user is told and no
    // window is created.
    if (!chart) {
        dialogs.show({"Atenção", relations::kChartNotFound, MessageIcon::Information});
        return nullptr;
    }
    auto relationship = std::make_unique<relations::ChartRelationship>(
        relations::ChartRelationship::load(session.connection(), std::move(*chart)));
    // The reference is taken before the unique_ptr is moved into the base controller; the object
    // itself does not move, so the ChartFormController's reference stays valid while the base
    // controller owns it.
    auto& loaded = *relationship;

    RelationshipWindowSetup setup;
    setup.caption = QStringLiteral("(ZEPH - SIGFIS)");
    setup.title =
        QStringLiteral("  Relacionamento dos Códigos do \n  Plano de Contas ZEPH com o SIGFIS");
    setup.hint = QStringLiteral("  F2 - Localizar Plano de Contas TCE");
    setup.saveText = QStringLiteral("&Salvar");
    setup.closeText = QStringLiteral("&Fechar");
    setup.colours = chartColours();
    setup.pick = pickChartAccount;
    auto* form = new ChartRelationshipForm(
        std::move(setup),
        std::make_unique<RelationshipFormController>(session.connection(), std::move(relationship)),
        std::make_unique<ChartFormController>(session, loaded), dialogs, parent);
    // The form deletes itself when closed, so callers must not keep the returned pointer past
    // close.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

ChartRelationshipForm::ChartRelationshipForm(RelationshipWindowSetup setup,
                                             std::unique_ptr<RelationshipFormController> base,
                                             std::unique_ptr<ChartFormController> chart,
                                             DesktopDialogs& dialogs, QWidget* parent)
    : RelationshipForm(std::move(setup), std::move(base), dialogs, parent),
      tools_(std::make_unique<Ui::ChartTools>()), chartController_(std::move(chart)) {
    auto* toolsWidget = new QWidget(toolArea());
    tools_->setupUi(toolsWidget);
    toolArea()->layout()->addWidget(toolsWidget);
    // Each filter box reapplies the full filter whenever it changes.
    for (QCheckBox* box : {tools_->invalidOnly, tools_->analyticOnly, tools_->unrelatedOnly})
        connect(box, &QCheckBox::toggled, this, [this] { applyFilter(); });
    connect(tools_->search, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        // Rewriting the text emits textChanged again with the upper-case text, which then runs the
        // filter, so returning here avoids filtering twice.
        if (upper != text) {
            tools_->search->setText(upper);
            return;
        }
        applyFilter();
    });
    buildLegend();

    auto* exportButton = addButton(QStringLiteral("Exportar\nRelacionamento"));
    auto* importButton = addButton(QStringLiteral("Importar\nRelacionamento"));
    auto* automaticButton = addButton(QStringLiteral("Correlacionar Automatico"));
    automaticButton->setToolTip(
        QStringLiteral("Somente irá correlacionar os códigos que estiverem correspondencia "
                       "única.\nOs registros que tiverem várias correspondencias, terão que ser "
                       "feitos manualmente."));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportRelationship(); });
    connect(importButton, &QPushButton::clicked, this, [this] { importRelationship(); });
    connect(automaticButton, &QPushButton::clicked, this, [this] { relateAutomatically(); });
    grid()->setColumnWidth(0, 110);
    grid()->setColumnWidth(1, 150);
    grid()->setColumnWidth(2, 420);
    // A double click on a local synthetic account only explains that it takes no code.
    connect(grid(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (this->chart().isLocalSynthetic(view()->sourceRow(index)))
            this->dialogs().show(
                {"Atenção", relations::kSyntheticAccountRefused, MessageIcon::Information});
    });
    // The standard model is offered when the window is first shown rather than during
    // construction.
    onFirstShow = [this] { offerStandardModel(); };
}

ChartRelationshipForm::~ChartRelationshipForm() = default;

relations::ChartRelationship& ChartRelationshipForm::chart() {
    return static_cast<relations::ChartRelationship&>(relationship());
}
QCheckBox* ChartRelationshipForm::invalidOnlyBox() const {
    return tools_->invalidOnly;
}
QCheckBox* ChartRelationshipForm::analyticOnlyBox() const {
    return tools_->analyticOnly;
}
QCheckBox* ChartRelationshipForm::unrelatedOnlyBox() const {
    return tools_->unrelatedOnly;
}
QLineEdit* ChartRelationshipForm::searchBox() const {
    return tools_->search;
}

void ChartRelationshipForm::buildLegend() {
    const auto swatch = [this](const QColor& colour, const QString& caption) {
        auto* label = new QLabel(caption, this);
        label->setStyleSheet(
            QStringLiteral("background-color: %1; padding: 2px 8px;").arg(colour.name()));
        legendLayout()->addWidget(label);
    };
    swatch(QColor(0xFF, 0x00, 0x00), QStringLiteral("Contas Inválidas"));
    swatch(QColor(0xFF, 0x80, 0x80), QStringLiteral("Contas Sintéticas"));
    swatch(QColor(0xFF, 0x80, 0x00), QStringLiteral("Contas sem parametrização"));
    legendLayout()->addStretch();
}

void ChartRelationshipForm::applyFilter() {
    relations::ChartFilter filter;
    filter.invalidOnly = tools_->invalidOnly->isChecked();
    filter.analyticOnly = tools_->analyticOnly->isChecked();
    filter.unrelatedOnly = tools_->unrelatedOnly->isChecked();
    filter.search = ss(tools_->search->text());
    // With no box checked and an empty search the predicate is removed instead of one that accepts
    // everything.
    const bool none = !filter.invalidOnly && !filter.analyticOnly && !filter.unrelatedOnly &&
                      filter.search.empty();
    if (none)
        view()->setRowFilter(nullptr);
    else
        view()->setRowFilter([this, filter](std::size_t row) {
            return relations::chartFilterAccepts(filter, chart().view(row));
        });
    // After the rows change the first shown row is selected, when there is one.
    if (view()->rowCount() > 0)
        grid()->setCurrentIndex(view()->index(0, 0));
}

void ChartRelationshipForm::exportRelationship() {
    auto file = dialogs().chooseSaveFile(this, QStringLiteral("plano.xml"),
                                         QStringLiteral("Arquivo XML (*.xml)"));
    if (!file)
        return;
    // The extension check ignores case, so "Plano.XML" is kept and "plano" becomes "plano.xml".
    if (!file->endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        *file += QStringLiteral(".xml");
    const auto path = pathFromUtf8(ss(*file));
    std::error_code ec;
    // The error_code keeps is_directory from throwing; a missing folder ends the export with no
    // message.
    if (!std::filesystem::is_directory(path.parent_path(), ec))
        return;
    dialogs().show(chartController_->exportTo(path, view()->shownRows()));
    if (view()->rowCount() > 0)
        grid()->setCurrentIndex(view()->index(0, 0));
}

void ChartRelationshipForm::importRelationship() {
    const auto file = dialogs().chooseFile(this, QStringLiteral("plano.xml"),
                                           QStringLiteral("Arquivo XML (*.xml)"));
    if (!file)
        return;
    const auto path = pathFromUtf8(ss(*file));
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    dialogs().show(chartController_->importFrom(path, view()->shownRows()));
    // The import changed codes in memory, so the grid is refreshed before the first row is
    // selected.
    refreshAll();
    if (view()->rowCount() > 0)
        grid()->setCurrentIndex(view()->index(0, 0));
}

void ChartRelationshipForm::offerStandardModel() {
    if (!chartController_->needsStandardModel())
        return;
    // The question's default answer is no; declining leaves the chart as it is.
    if (!dialogs().ask({"Atenção", relations::kStandardModelQuestion, MessageIcon::Information},
                       false))
        return;
    if (const auto problem = chartController_->applyStandardModel()) {
        dialogs().show(*problem);
        return;
    }
    // After the model is applied in memory the grid is refreshed and the result saved straight
    // away.
    refreshAll();
    save();
}

void ChartRelationshipForm::relateAutomatically() {
    const auto plan = chartController_->planAutomatic();
    if (plan.empty()) {
        dialogs().show({"Atenção",
                        "Nenhuma conta a correlacionar: nenhuma conta analítica tem "
                        "correspondência única diferente do código que já tem.",
                        MessageIcon::Information});
        return;
    }
    // A question is asked only when codes would be replaced or unsaved edits dropped; otherwise
    // the plan runs without asking.
    if (const auto question =
            chartController_->automaticQuestion(plan, relationship().hasChanges()))
        if (!dialogs().ask(*question, false))
            return;
    const auto outcome = chartController_->runAutomatic(plan);
    dialogs().show(outcome.message);
    if (!outcome.committed)
        return;
    // The list no longer matches the database: it is rebuilt when the window opens again.
    relationship().discard();
    close();
    // The callback runs after close so its owner knows the window was closed by the automatic
    // relationship.
    if (onClosedByAutomatic)
        onClosedByAutomatic();
}

} // namespace tcerj::gui
