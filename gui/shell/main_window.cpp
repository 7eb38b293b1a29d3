/*
 * Builds the main window: the command bar on the left, whose buttons call the open* methods, and a
 * header over a frame on the right, with a status bar refreshed by a 250 ms timer. The frame holds
 * at most one child; showChild and replaceChild close the current child first and stop when it
 * refuses, so pending edits can keep it open. A show the program asks for opens the SIGFIS group,
 * fills the texts from the session and, when enabled, queues the start-up checks, whose failure
 * closes the window. Most commands run inside guarded so their errors reach the installed handler.
 */
#include "gui/shell/main_window.h"

#include "app/registry_settings.h"
#include "app/startup_checks.h"
#include "gui/annexes/annex_window.h"
#include "gui/generation/generation_form.h"
#include "gui/generation/generation_form_controller.h"
#include "gui/generation/text_editor_path_dialog.h"
#include "gui/procurement/purchasing_waivers_window.h"
#include "gui/procurement/waiver_register_window.h"
#include "gui/registers/reconciliation_window.h"
#include "gui/registers/responsible_persons_window.h"
#include "gui/relations/chart_relationship_form.h"
#include "gui/relations/court_code_register_window.h"
#include "gui/relations/court_item_list_dialog.h"
#include "gui/relations/relationship_windows.h"
#include "gui/relations/revenue_relationship_form.h"
#include "gui/report/report_preview.h"
#include "gui/shell/backdrop.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/error_handler.h"
#include "gui/shell/main_window_texts.h"
#include "gui/widgets/qt_text.h"
#include "gui/workbook/court_workbook_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tcerj::gui {

MainWindow::MainWindow(DesktopSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("MainWindow"));
    // This title stands only until fillTexts replaces it with one built from the session.
    setWindowTitle(QStringLiteral("TCE-RJ [versão 2015]"));
    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    commands_ = new CommandBar(central);
    outer->addWidget(commands_);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    buildHeader(right);
    frame_ = new QWidget(central);
    frame_->setObjectName(QStringLiteral("Frame"));
    frameLayout_ = new QVBoxLayout(frame_);
    frameLayout_->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the frame all the height left under the header; the right column likewise
    // takes the width beside the command bar.
    right->addWidget(frame_, 1);
    outer->addLayout(right, 1);
    setCentralWidget(central);
    // buildCommands needs commands_ to exist, and buildStatusBar creates the panes before its own
    // first tick writes to them.
    buildCommands();
    buildStatusBar();
    resize(1200, 800);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildHeader(QVBoxLayout* layout) {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Cabecalho"));
    // Without auto-fill the palette's Window colour would not be painted behind the header.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(32, 64, 112));
    palette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(palette);
    // The placeholder stays until fillTexts sets the entity on the first requested show.
    entity_ = new QLabel(QStringLiteral("..."), header);
    entity_->setObjectName(QStringLiteral("EntityName"));
    year1_ = new QLabel(header);
    year1_->setObjectName(QStringLiteral("Year"));
    year2_ = new QLabel(header);
    year2_->setObjectName(QStringLiteral("YearShadow"));
    // Bold and four points above the default font; the same font goes to all three labels.
    QFont big = entity_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    for (QLabel* l : {entity_, year1_, year2_})
        l->setFont(big);
    year2_->hide(); // the second label is the first one's shadow in the suite's look
    auto* quitButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                       QStringLiteral("Sair"), header);
    quitButton->setObjectName(QStringLiteral("Quit"));
    // Sair goes through quit(), which first closes a visible child instead of the window.
    connect(quitButton, &QPushButton::clicked, this, [this] { quit(); });
    auto* row = new QHBoxLayout(header);
    row->addWidget(entity_);
    row->addWidget(year1_);
    row->addWidget(year2_);
    row->addStretch();
    row->addWidget(quitButton);
    layout->addWidget(header);
}

void MainWindow::buildCommands() {
    QStyle* s = style();
    const QString sigfis = QStringLiteral("SIGFIS");
    const QString rel = QStringLiteral("Relacionamento");
    const QString cons = QStringLiteral("Consultas");
    const QString anexos = QStringLiteral("Anexos");
    const QString util = QStringLiteral("Utilitários");
    // The groups are created first and in this order, so every command below finds its group.
    for (const QString& g : {sigfis, rel, cons, anexos, util})
        commands_->addGroup(g);
    commands_->addCommand(sigfis, QStringLiteral("Gerar Arquivos"),
                          s->standardIcon(QStyle::SP_FileDialogNewFolder),
                          [this] { openGeneration(); });
    const QIcon link = s->standardIcon(QStyle::SP_FileLinkIcon);
    commands_->addCommand(rel, QStringLiteral("Entidades Contabeis"), link,
                          [this] { openEntityRelationship(); });
    commands_->addCommand(rel, QStringLiteral("Fontes de Recursos"), link,
                          [this] { openSourceRelationship(); });
    commands_->addCommand(rel, QStringLiteral("Unidades Orçamentárias"), link,
                          [this] { openBudgetUnitRelationship(); });
    commands_->addCommand(rel, QStringLiteral("Receitas Orçamentárias"), link,
                          [this] { openRevenueRelationship(); });
    commands_->addCommand(rel, QStringLiteral("Plano de Contas"), link,
                          [this] { openChartRelationship(); });
    commands_->addCommand(rel, QStringLiteral("Códigos do TCE"), link,
                          [this] { openCourtCodeRegister(); });
    commands_->addCommand(rel, QStringLiteral("Conciliação e Regularização"), link,
                          [this] { openReconciliation(); });
    const QIcon query = s->standardIcon(QStyle::SP_FileDialogContentsView);
    commands_->addCommand(cons, QStringLiteral("Despesas"), query,
                          [this] { openCourtItems(false); });
    commands_->addCommand(cons, QStringLiteral("Receitas"), query,
                          [this] { openCourtItems(true); });
    commands_->addCommand(anexos, QStringLiteral("Impressão dos Anexos"),
                          s->standardIcon(QStyle::SP_FileDialogDetailedView),
                          [this] { openAnnexes(); });
    const QIcon tool = s->standardIcon(QStyle::SP_FileDialogListView);
    commands_->addCommand(util, QStringLiteral("Responsáveis"), tool,
                          [this] { openResponsiblePersons(); });
    // This command and Disp./Inexig. (COMPRAS) open their windows through free functions with the
    // main window as parent, not as children of the frame.
    commands_->addCommand(util, QStringLiteral("Licitações (Disp/Inexig.)"), tool, [this] {
        openWaiverRegister(*session_.session, *session_.dialogs, this);
    });
    commands_->addCommand(util, QStringLiteral("Acertar Envio Dotação Orçam."), tool,
                          [this] { openAllocationSend(); });
    commands_->addCommand(util, QStringLiteral("Caminho do Editor de Texto"),
                          s->standardIcon(QStyle::SP_DirOpenIcon),
                          [this] { openTextEditorPath(); });
    // The workbook window lives on the stack inside the lambda and is destroyed when
    // showOverBackdrop returns; guarded also catches errors from building its controller.
    commands_->addCommand(util, QStringLiteral("Importar XLS"), tool, [this] {
        guarded([this] {
            CourtWorkbookWindow window(CourtWorkbookController::forSession(*session_.session),
                                       *session_.dialogs, this);
            showOverBackdrop(&window);
        });
    });
    commands_->addCommand(util, QStringLiteral("Disp./Inexig. (COMPRAS)"), tool, [this] {
        openPurchasingWaivers(*session_.session, *session_.dialogs, this);
    });
    // Only SIGFIS starts open; showEvent opens it again on every requested show.
    commands_->openOnly(sigfis);
}

void MainWindow::buildStatusBar() {
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Each pane is a sunken label with a minimum width, added in call order from the left.
    const auto pane = [this, bar](const char* name, int width, int stretch = 0) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Each pane may shrink to its width: long texts never make the window wider
        // than a 1024-pixel screen.
        label->setMinimumWidth(width);
        bar->addWidget(label, stretch);
        return label;
    };
    scrolling_ = pane("Rolagem", 200);
    fiscalYear_ = pane("Exercicio", 90);
    date_ = pane("Data", 200);
    time_ = pane("Hora", 70);
    version_ = pane("Versao", 110);
    // Only the client pane stretches, so it takes any spare width of the bar.
    client_ = pane("Cliente", 60, 1);
    auto* maker = new QLabel(QStringLiteral("Quorvane"), this);
    maker->setObjectName(QStringLiteral("Fabricante"));
    maker->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A permanent widget sits at the bar's right end, after all the panes.
    bar->addPermanentWidget(maker);
    // The trailing spaces part the end of the text from its start when it wraps round.
    scrollText_ = QStringLiteral("Tribunal de Contas do Estado do Rio de Janeiro     ");
    clock_ = new QTimer(this);
    clock_->setInterval(250);
    connect(clock_, &QTimer::timeout, this, [this] { tick(); });
    clock_->start();
    // One tick now fills the scrolling, date and time panes before the first timeout, 250 ms
    // later.
    tick();
}

// scrollOffset_ runs 1, 2, …, n-1, 0 for a text of n characters; the modulo needs a non-empty
// scrollText_, which buildStatusBar sets before the first tick.
void MainWindow::tick() {
    // The status bar's scrolling text moves one character a tick.
    scrollOffset_ = (scrollOffset_ + 1) % static_cast<int>(scrollText_.size());
    // The text is rotated left by the offset: with "ABCD" and offset 1 the pane shows "BCDA".
    scrolling_->setText(scrollText_.mid(scrollOffset_) + scrollText_.left(scrollOffset_));
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QDateTime now = QDateTime::currentDateTime();
    // The date is written in Brazilian Portuguese's long format whatever the system locale is.
    date_->setText(brazil.toString(now.date(), QLocale::LongFormat));
    // H has no leading zero: nine past five in the morning reads 9:05:03.
    time_->setText(now.time().toString(QStringLiteral("H:mm:ss")));
}

void MainWindow::fillTexts() {
    // The suite settings are read anew from the session's environment on each show, and the texts
    // are queried from the connection.
    const MainWindowTexts t =
        mainWindowTexts(*session_.session, readSuiteEntitySettings(session_.environment));
    entity_->setText(qs(t.entity));
    year1_->setText(qs(t.year));
    // Both year labels get the same text; year2_ stays hidden.
    year2_->setText(qs(t.year));
    fiscalYear_->setText(qs(t.fiscalYear));
    version_->setText(qs(t.version));
    client_->setText(qs(t.client));
    setWindowTitle(qs(t.title));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from minimised, and do not
    // refill the texts or rerun the checks.
    if (event->spontaneous())
        return;
    commands_->openOnly(QStringLiteral("SIGFIS"));
    // fillTexts queries the database; a failure there is reported by the handler and the window
    // still shows.
    guarded([this] { fillTexts(); });
    // The zero-delay timer runs the checks from the event loop after the show completes, so their
    // boxes appear over a visible window.
    if (checksOnShow_)
        QTimer::singleShot(0, this, [this] { runStartupChecks(); });
}

void MainWindow::runStartupChecks() {
    guarded([this] {
        const StartupReport report =
            tcerj::runStartupChecks(*session_.session, session_.session->ini().programFolder());
        for (const auto& check : report.checks)
            for (const auto& message : check.messages)
                session_.dialogs->show(message);
        if (report.endProgram) {
            // startupFailed_ is set before close so the caller can tell a failed start from a
            // normal quit.
            startupFailed_ = true;
            close();
        }
    });
}

bool MainWindow::showChild(QWidget* child) {
    // A child that refuses to close keeps its place and the new child is not shown; the caller
    // then still owns the new child and must delete it.
    if (child_ && !child_->close())
        return false;
    if (child_)
        child_->deleteLater();
    // Updates are off while the child is swapped, so the frame is not painted half built.
    frame_->setUpdatesEnabled(false);
    child->setParent(frame_);
    // A child that closes itself is thereby destroyed, and child_ then reads nullptr.
    child->setAttribute(Qt::WA_DeleteOnClose);
    frameLayout_->addWidget(child);
    child_ = child;
    child->show();
    frame_->setUpdatesEnabled(true);
    return true;
}

void MainWindow::openGeneration() {
    auto* form = new GenerationForm(*session_.session, *session_.dialogs, session_.generation,
                                    session_.developerMode);
    // The form's own close request goes through close(), the same path the main window uses when
    // it replaces or closes the child.
    form->onCloseRequested = [form] { form->close(); };
    // Refused means the form was never shown and is still owned here.
    if (!showChild(form))
        delete form;
}

void MainWindow::replaceChild(const std::function<QWidget*()>& make) {
    if (child_ && !child_->close())
        return; // the window kept open (its edits not settled)
    // The refusal is checked before make runs, so a child that stays open costs no window
    // building; showChild checks the same again.
    guarded([this, &make] {
        // make may return nullptr, and then nothing is shown; a child that showChild refuses is
        // deleted here.
        if (QWidget* child = make(); child && !showChild(child))
            delete child;
    });
}

void MainWindow::openChartRelationship() {
    replaceChild([this]() -> QWidget* {
        return ChartRelationshipForm::open(*session_.session, *session_.dialogs);
    });
}

void MainWindow::openSourceRelationship() {
    replaceChild([this]() -> QWidget* {
        return gui::openSourceRelationship(*session_.session, *session_.dialogs);
    });
}

void MainWindow::openBudgetUnitRelationship() {
    replaceChild([this]() -> QWidget* {
        // The callback lets the window show its reports in a preview with a parent of its
        // choosing.
        return gui::openBudgetUnitRelationship(
            *session_.session, *session_.dialogs,
            [](QWidget* parent, report::Report r, report::Table t) {
                report::showReportPreview(parent, std::move(r), std::move(t));
            });
    });
}

void MainWindow::openEntityRelationship() {
    replaceChild([this]() -> QWidget* {
        return gui::openEntityRelationship(*session_.session, *session_.dialogs);
    });
}

void MainWindow::openCourtCodeRegister() {
    replaceChild([this]() -> QWidget* {
        return new CourtCodeRegisterWindow(relations::CourtCodeRegister::load(*session_.session),
                                           *session_.dialogs);
    });
}

void MainWindow::openRevenueRelationship() {
    replaceChild([this]() -> QWidget* {
        return RevenueRelationshipForm::open(*session_.session, *session_.dialogs);
    });
}

void MainWindow::openAllocationSend() {
    replaceChild([this]() -> QWidget* {
        return gui::openAllocationSend(*session_.session, *session_.dialogs);
    });
}

void MainWindow::openReconciliation() {
    replaceChild([this]() -> QWidget* {
        return ReconciliationWindow::open(*session_.session, *session_.dialogs);
    });
}

void MainWindow::openAnnexes() {
    replaceChild(
        [this]() -> QWidget* { return new AnnexWindow(*session_.session, *session_.dialogs); });
}

void MainWindow::openResponsiblePersons() {
    guarded([this] {
        // create returns an owning pointer, so the window is destroyed when the lambda ends, after
        // showOverBackdrop returns.
        const auto window =
            ResponsiblePersonsWindow::create(*session_.session, *session_.dialogs, this);
        showOverBackdrop(window.get());
    });
}

void MainWindow::openCourtItems(bool revenue) {
    guarded([this, revenue] {
        const auto kind =
            revenue ? relations::CourtItemKind::Revenue : relations::CourtItemKind::Expense;
        // The item list is loaded from the session's definitions folder for its fiscal year and
        // the chosen kind.
        CourtItemListDialog dialog(
            relations::CourtItemList::load(session_.session->definitionsFolder(), kind,
                                           session_.session->fiscalYear()),
            qs(relations::courtItemTexts(kind).title), false, {}, this);
        showOverBackdrop(&dialog);
    });
}

void MainWindow::openTextEditorPath() {
    // The dialog's two callbacks capture the stack controller by reference, so they are valid only
    // while showOverBackdrop runs.
    GenerationFormController controller(*session_.session, session_.developerMode);
    TextEditorPathDialog dialog(
        *session_.dialogs,
        {[&controller] { return controller.editorPath(); },
         [&controller](const std::string& path) { controller.saveEditorPath(path); }},
        this);
    showOverBackdrop(&dialog);
}

void MainWindow::quit() {
    // With a child visible Sair only closes the child; a second Sair then closes the window.
    if (child_ && child_->isVisible()) {
        child_->close();
        return;
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A child that refuses to close also cancels the window's close, so its pending edits are not
    // lost.
    if (child_ && !child_->close()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tcerj::gui
