/*
 * Builds and drives the window that generates the SIGFIS text files: a title bar, four tab pages
 * (inputs with progress bars and the generated files list, error log, file choice, SQL echo) and a
 * row of buttons. The inputs travel as GenerationSettings between the widgets and the controller.
 * prepareGeneration checks them before a run, and the resulting request goes to runner_, whose
 * signals feed the files model, the error model, the bars and the SQL page while the run lasts. At
 * the end, the outcome replaces the live rows with the whole run's files and log, kept in memory_
 * so the log outlives the form. The form loads on its first show; a close cancels and waits for a
 * running job before saving the settings.
 */
#include "gui/generation/generation_form.h"

#include "common/file_routines.h"
#include "common/text_filters.h"
#include "common/utf8_path.h"
#include "gui/generation/court_file_viewer.h"
#include "gui/generation/file_listing_window.h"
#include "gui/report/report_actions.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/shell/error_handler.h"
#include "gui/widgets/grid_title_sort.h"
#include "gui/widgets/qt_text.h"
#include "gui/widgets/state_icons.h"
#include "sigfis/frame.h"
#include "sigfis/generation_use_case.h"
#include "ui_error_log_page.h"
#include "ui_file_choice_page.h"
#include "ui_generation_page.h"
#include "ui_sql_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tcerj::gui {
namespace {

using sigfis::FormField;

// Headings stand out from the page's font by size and weight.
void makeHeading(QLabel* label) {
    // The label's own font is copied so its family and other attributes stay; only the weight
    // changes and the size grows three points over what it had.
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    label->setFont(font);
}

// Appends the platform's preferred separator unless the folder is empty or already ends in either
// slash, so a file name can be glued straight onto the text, as exportErrors does with
// LOG_ERROS.csv.
QString withSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QLatin1Char('\\')))
        folder += QChar::fromLatin1(static_cast<char>(std::filesystem::path::preferred_separator));
    return folder;
}

} // namespace

// Each Ui page object is created here, but its widgets exist only after build() has called the
// setUp* functions, which run setupUi on each page; connectRunner's handlers use those widgets.
GenerationForm::GenerationForm(Session& session, DesktopDialogs& dialogs, GenerationMemory& memory,
                               bool developerFlag, QWidget* parent)
    : QWidget(parent), controller_(session, developerFlag), dialogs_(dialogs), memory_(memory),
      runner_(dialogs), generation_(std::make_unique<Ui::GenerationPage>()),
      errorLog_(std::make_unique<Ui::ErrorLogPage>()),
      fileChoice_(std::make_unique<Ui::FileChoicePage>()), sql_(std::make_unique<Ui::SqlPage>()) {
    setObjectName(QStringLiteral("generationForm"));
    setWindowTitle(QStringLiteral("Gerar Arquivos para o SIGFIS"));
    // Default hooks, kept as assignable members so they can be replaced: openOutputFolder uses
    // openFolder, openEntry uses startEditor and openErrorRecord uses showFileAt. The editor is
    // started detached, so it outlives the form.
    openFolder = [](const QString& folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    };
    startEditor = [](const QString& editor, const QString& file) {
        QProcess::startDetached(editor, {file});
    };
    // Each call makes a new viewer parented to the form, and WA_DeleteOnClose frees it when the
    // user closes it, so several viewers may be open at once.
    showFileAt = [this](const std::filesystem::path& file, long long line, int first, int last) {
        auto* viewer = new CourtFileViewer(this);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->open(file, line, first, last);
        viewer->show();
    };
    build();
    connectRunner();
}

// Defined here, where the ui_*.h includes give the complete Ui types, so the unique_ptr members
// can delete them.
GenerationForm::~GenerationForm() = default;

// --- building ----------------------------------------------------------------------------

void GenerationForm::build() {
    // Only the prefix for now: loadForm appends the fiscal year once the form is first shown.
    titleLabel_ = new QLabel(QStringLiteral("S I G F I S  -  "), this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    makeHeading(titleLabel_);
    auto* subtitle = new QLabel(QStringLiteral("Layout Arquivos Versão SIGFIS 2013 v3  "), this);
    subtitle->setObjectName(QStringLiteral("subtitleLabel"));
    auto* titleBar = new QWidget(this);
    // With autoFillBackground the bar paints its Window colour from its own palette; the labels
    // inside draw their text in the WindowText colour, white.
    titleBar->setAutoFillBackground(true);
    QPalette titlePalette = titleBar->palette();
    titlePalette.setColor(QPalette::Window, QColor(32, 64, 112));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    titleBar->setPalette(titlePalette);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->addWidget(titleLabel_);
    titleRow->addStretch();
    titleRow->addWidget(subtitle);

    // The tabs are addressed elsewhere by the PageGeneration, PageErrors, PageFiles and PageSql
    // indices, for example pages_->widget(PageFiles) in setRunning, so this order and those
    // indices must agree.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->addTab(setUpGenerationPage(), QStringLiteral("Geração de Arquivos"));
    pages_->addTab(setUpErrorPage(), QStringLiteral("Log de Erros"));
    pages_->addTab(setUpFilesPage(), QStringLiteral("Escolha os TXTs"));
    pages_->addTab(setUpSqlPage(), QStringLiteral("SQL dos Arquivos"));

    listingButton_ = new QPushButton(QStringLiteral("Lista de Arquivos Gerados"), this);
    listingButton_->setObjectName(QStringLiteral("listingButton"));
    // The listing and error buttons start disabled. Only runFinished enables the listing button,
    // while loadLastLog or runFinished enable the errors button when a log exists.
    listingButton_->setEnabled(false);
    errorsButton_ = new QPushButton(QStringLiteral("Visualizar Erros"), this);
    errorsButton_->setObjectName(QStringLiteral("errorsButton"));
    errorsButton_->setEnabled(false);
    folderButton_ = new QPushButton(QStringLiteral("Abrir Pasta"), this);
    folderButton_->setObjectName(QStringLiteral("folderButton"));
    folderButton_->setToolTip(QStringLiteral("Abre a pasta onde os arquivos foram gerados."));
    closeButton_ = new QPushButton(QStringLiteral("Fechar"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    generateButton_ = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    generateButton_->setObjectName(QStringLiteral("generateButton"));
    // Return on the form triggers generation, except in the fields whose key presses eventFilter
    // consumes to move the focus.
    generateButton_->setDefault(true);
    connect(listingButton_, &QPushButton::clicked, this, [this] { showFileListing(); });
    connect(errorsButton_, &QPushButton::clicked, this, [this] { showErrors(); });
    connect(folderButton_, &QPushButton::clicked, this, [this] { openOutputFolder(); });
    // While a run lasts, this button is labelled Cancelar and stopOrClose cancels instead of
    // closing.
    connect(closeButton_, &QPushButton::clicked, this, [this] { stopOrClose(); });
    connect(generateButton_, &QPushButton::clicked, this, [this] { generate(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(listingButton_);
    bottom->addWidget(errorsButton_);
    bottom->addWidget(folderButton_);
    bottom->addStretch();
    bottom->addWidget(closeButton_);
    bottom->addWidget(generateButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleBar);
    // Stretch factor 1 gives the tab pages all the spare height; the title bar and buttons keep
    // their natural size.
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
}

QWidget* GenerationForm::setUpGenerationPage() {
    auto* page = new QWidget;
    // setupUi creates the page's widgets inside page; every ui.* access below depends on it having
    // run first.
    generation_->setupUi(page);
    auto& ui = *generation_;
    makeHeading(ui.heading);
    for (const auto& item : GenerationFormController::monthItems())
        ui.monthList->addItem(qs(item));
    // No month is chosen at first; applySettings later restores the saved index with signals
    // blocked.
    ui.monthList->setCurrentIndex(-1);
    ui.outputFolderButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ui.entityLookupButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui.destinationLookupButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    connect(ui.outputFolderButton, &QToolButton::clicked, this, [this] { chooseFolder(); });
    connect(ui.entityLookupButton, &QToolButton::clicked, this, [this] { lookUpEntity(); });
    connect(ui.destinationLookupButton, &QToolButton::clicked, this,
            [this] { lookUpDestination(); });
    connect(ui.entityEdit, &QLineEdit::editingFinished, this, [this] { entityCodeLeft(); });
    connect(ui.destinationEdit, &QLineEdit::editingFinished, this,
            [this] { destinationCodeLeft(); });
    // Key presses in these fields go through eventFilter, which turns Return, Enter and the arrow
    // keys into focus moves between fields.
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui.responsibleEdit, ui.cpfEdit, ui.termStartEdit, ui.monthList, ui.outputFolderEdit,
             ui.managingUnitEdit, ui.entityEdit, ui.destinationEdit})
        field->installEventFilter(this);

    // The legend of the file states, three to a row, with the error count at the end.
    for (int state = 0; state < kFileStateCount; ++state) {
        // Each state gets a cell with its icon and text in a three-column grid; state 4, for
        // example, lands in row 4/3 = 1, column 4%3 = 1.
        auto* item = new QWidget(page);
        auto* row = new QHBoxLayout(item);
        // The 12-pixel right margin keeps one legend cell's text from touching the next cell's
        // icon.
        row->setContentsMargins(0, 0, 12, 0);
        auto* icon = new QLabel(item);
        icon->setPixmap(fileStateIcon(state).pixmap(16, 16));
        row->addWidget(icon);
        row->addWidget(new QLabel(fileStateText(state), item), 1);
        ui.legendLayout->addWidget(item, state / 3, state % 3);
    }

    // Long texts never widen the window: they are cut on screen and whole in the tooltip.
    for (QLabel* label : {ui.statusLabel, ui.waitingLabel})
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    // The table shows filesModel_, which the runner's signals fill during a run and runFinished
    // replaces with the whole outcome at its end.
    ui.generatedFilesView->setModel(&filesModel_);
    QHeaderView* header = ui.generatedFilesView->horizontalHeader();
    // Only the Status column stretches; the others get fixed widths measured from sample texts, so
    // they hold their widest expected content.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(GeneratedFilesModel::Status, QHeaderView::Stretch);
    const QFontMetrics metrics = ui.generatedFilesView->fontMetrics();
    // A sample's width in the view's own font plus 24 pixels of padding; the file name column adds
    // a further 16 on top.
    const auto widthOf = [&metrics](const char* sample) {
        return metrics.horizontalAdvance(QString::fromUtf8(sample)) + 24;
    };
    ui.generatedFilesView->setColumnWidth(GeneratedFilesModel::Arquivo,
                                          widthOf("CONTRATAMDO.txt") + 16);
    ui.generatedFilesView->setColumnWidth(GeneratedFilesModel::Tipo,
                                          widthOf("09. Informes/exec. orçamentária"));
    ui.generatedFilesView->setColumnWidth(GeneratedFilesModel::Registros, widthOf("Registros"));
    ui.generatedFilesView->setColumnWidth(GeneratedFilesModel::Data, widthOf("00/00/0000"));
    ui.generatedFilesView->setColumnWidth(GeneratedFilesModel::Tamanho, widthOf("000,00 Kb"));
    // Sections may be shrunk by hand down to 40 pixels but no narrower.
    header->setMinimumSectionSize(40);
    // The month column appears when a run lists more than one month.
    ui.generatedFilesView->setColumnHidden(GeneratedFilesModel::Mes, true);
    // The width is set while the column is hidden, so it already has a sensible width when
    // monthStarted or runFinished shows it.
    ui.generatedFilesView->setColumnWidth(GeneratedFilesModel::Mes, widthOf("02 - Fevereiro"));
    // Rows are six pixels taller than a line of the view's font, whatever font the platform gives.
    ui.generatedFilesView->verticalHeader()->setDefaultSectionSize(
        ui.generatedFilesView->fontMetrics().height() + 6);
    // The model row of a double-clicked cell goes to openEntry, which either shows the file's
    // errors or opens it in the editor.
    connect(ui.generatedFilesView, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openEntry(index.row()); });
    return page;
}

QWidget* GenerationForm::setUpErrorPage() {
    auto* page = new QWidget;
    errorLog_->setupUi(page);
    auto& ui = *errorLog_;
    ui.errorTable->setModel(&errorModel_);
    // The narrow columns get fixed widths; Erro and Solucao share whatever is left, as set below.
    ui.errorTable->setColumnWidth(ErrorLogModel::Icon, 28);
    ui.errorTable->setColumnWidth(ErrorLogModel::Mes, 100);
    ui.errorTable->setColumnWidth(ErrorLogModel::Seq, 45);
    ui.errorTable->setColumnWidth(ErrorLogModel::Tipo, 110);
    ui.errorTable->setColumnWidth(ErrorLogModel::Chave, 110);
    ui.errorTable->setColumnWidth(ErrorLogModel::Local, 190);
    ui.errorTable->setToolTip(
        QStringLiteral("Duplo clique numa linha com LOCAL abre o arquivo nessa linha."));
    // The error and its solution share the rest, wrapped; the detail pane below shows the
    // current row whole.
    ui.errorTable->horizontalHeader()->setStretchLastSection(false);
    ui.errorTable->horizontalHeader()->setSectionResizeMode(ErrorLogModel::Erro,
                                                            QHeaderView::Stretch);
    ui.errorTable->horizontalHeader()->setSectionResizeMode(ErrorLogModel::Solucao,
                                                            QHeaderView::Stretch);
    errorSort_ = new GridTitleSort(ui.errorTable);

    // Every filter control and the search text call filterChanged, which reapplies all four
    // filters together rather than just the one changed.
    connect(ui.severityFilter, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(ui.fileFilter, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(ui.monthFilter, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(ui.searchEdit, &QLineEdit::textChanged, this, [this] { filterChanged(); });
    connect(ui.printButton, &QPushButton::clicked, this, [this] { printErrors(); });
    connect(ui.exportButton, &QPushButton::clicked, this, [this] { exportErrors(); });
    // The selection model exists only once setModel above has run, so this connection must come
    // after it; moving the current row refreshes the detail pane.
    connect(ui.errorTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { showDetail(); });
    // The double-clicked view row goes to openErrorRecord, which reads it from the filtered
    // entries.
    connect(ui.errorTable, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openErrorRecord(index.row()); });
    // The detail pane follows the filters: a row they hide leaves it.
    connect(&errorModel_, &QAbstractItemModel::modelReset, this, [this] { showDetail(); });
    // Resets, re-sorts and removals can move or drop the current row, so each one refreshes the
    // detail pane, which empties when no row is current.
    connect(&errorModel_, &QAbstractItemModel::layoutChanged, this, [this] { showDetail(); });
    connect(&errorModel_, &QAbstractItemModel::rowsRemoved, this, [this] { showDetail(); });
    // The table gets three parts of the splitter's spare height and the detail pane one.
    ui.errorSplitter->setStretchFactor(0, 3);
    ui.errorSplitter->setStretchFactor(1, 1);
    return page;
}

QWidget* GenerationForm::setUpFilesPage() {
    auto* page = new QWidget;
    fileChoice_->setupUi(page);
    auto& ui = *fileChoice_;
    makeHeading(ui.heading);
    // Four columns: the items run down and wrap into the next column.
    ui.fileList->viewport()->installEventFilter(this);
    // One list item per controller file item, in the same order; selectedFiles and markAll rely on
    // item i and fileItems()[i] describing the same file.
    for (const auto& file : GenerationFormController::fileItems()) {
        auto* item = new QListWidgetItem(qs(file.text), ui.fileList);
        // Every item starts enabled here; markAll, run from loadForm, later disables the ones that
        // cannot be chosen.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        // The tooltip goes only on files that are not fixed off but are not available; fixed-off
        // files get none.
        if (!file.fixedOff && !file.available)
            item->setToolTip(QStringLiteral("Ainda não disponível nesta versão do programa."));
        // The size hint is the starting cell size; eventFilter replaces the grid size on each
        // viewport resize.
        item->setSizeHint(QSize(240, 22));
    }
    connect(ui.markAllCheck, &QCheckBox::clicked, this, [this] { markAll(); });
    return page;
}

QWidget* GenerationForm::setUpSqlPage() {
    auto* page = new QWidget;
    sql_->setupUi(page);
    // The SQL echo uses the system's fixed-width font so that columns in the statements line up.
    sql_->sqlText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return page;
}

// --- showing and closing -------------------------------------------------------------------

void GenerationForm::showEvent(QShowEvent* event) {
    // loaded_ limits the loading to the first show, so hiding and showing the form again keeps
    // what the user typed.
    QWidget::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    guarded([this] { loadForm(); });
}

// The error tab appears only when a log exists and the SQL tab only in developer mode, so both
// start hidden.
void GenerationForm::loadForm() {
    pages_->setCurrentIndex(PageGeneration);
    pages_->setTabVisible(PageErrors, false);
    pages_->setTabVisible(PageSql, false);
    titleLabel_->setText(QStringLiteral("S I G F I S  -  ") + qs(controller_.fiscalYear()));
    // The controller is given the form's fields as build left them and returns the settings to
    // show, which applySettings writes into the widgets.
    applySettings(controller_.loadSettings(settings()));
    // Run after the file list exists, this disables the unusable files and sets the rest checked
    // or unchecked as the mark-all box stands.
    markAll();
    if (controller_.developerMode()) {
#ifdef _WIN32
        // On Windows, developer mode replaces the saved output folder with a fixed one, after
        // applySettings has run.
        generation_->outputFolderEdit->setText(QStringLiteral("C:\\TCE_RJ\\"));
#endif
        pages_->setTabVisible(PageSql, true);
    }
    // Runs last so the error tab can be shown after the tab visibility set above.
    loadLastLog();
}

void GenerationForm::loadLastLog() {
    // The log of the last run outlives the form; on the program's first opening it is the
    // one the last run left in the program folder.
    if (memory_.log.empty()) {
        try {
            // Only an empty memory_.log reads the file; once a run or an earlier opening filled
            // it, the file is left alone.
            const auto file = controller_.session().ini().programFolder() / sigfis::kErrorLogFile;
            memory_.log = GenerationFormController::readErrorLog(file);
            // The file's modification time stands for when the log was made; an empty log keeps
            // the previous generatedAt.
            const QFileInfo info(qs(pathToUtf8(file)));
            if (!memory_.log.empty())
                memory_.generatedAt =
                    ss(info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        } catch (const std::exception&) {
            // A log that cannot be read is not shown; the next run writes it anew.
        }
    }
    // Whether it came from the file or from memory, the log fills the model, and the filters are
    // rebuilt from its files and months.
    errorModel_.setRows(memory_.log);
    rebuildFilters();
    errorsButton_->setEnabled(!memory_.log.empty());
    if (!memory_.log.empty())
        pages_->setTabVisible(PageErrors, true);
}

void GenerationForm::applySettings(const sigfis::GenerationSettings& s) {
    generation_->responsibleEdit->setText(qs(s.nome));
    generation_->cpfEdit->setText(qs(s.cpf));
    // An empty saved date shows the 00/00/0000 placeholder, which settings() turns back into an
    // empty date, so the round trip keeps it empty.
    generation_->termStartEdit->setText(s.data.empty() ? QStringLiteral("00/00/0000") : qs(s.data));
    generation_->outputFolderEdit->setText(qs(s.caminho));
    generation_->managingUnitEdit->setText(qs(s.unidade));
    generation_->entityEdit->setText(qs(s.codEnt));
    generation_->entityNameLabel->setText(qs(s.nomeEnt));
    generation_->destinationEdit->setText(qs(s.codDestino));
    generation_->destinationNameLabel->setText(qs(s.nomeDestino));
    {
        // Signals are blocked so that restoring the month triggers no handler. Indices 0 through
        // 12, thirteen entries, are accepted; anything else leaves no month chosen.
        const QSignalBlocker block(generation_->monthList);
        generation_->monthList->setCurrentIndex(s.comboMes >= 0 && s.comboMes <= 12 ? s.comboMes
                                                                                    : -1);
    }
    generation_->filledOnlyCheck->setChecked(s.cheio);
    generation_->relatedOnlyCheck->setChecked(s.relaciona);
    generation_->monthAccountsOnlyCheck->setChecked(s.contaContMes);
}

sigfis::GenerationSettings GenerationForm::settings() const {
    sigfis::GenerationSettings s;
    s.nome = ss(generation_->responsibleEdit->text());
    s.cpf = ss(generation_->cpfEdit->text());
    // The date field starts at 00/00/0000, which is no date at all.
    const std::string date = ss(generation_->termStartEdit->text());
    const std::string digits = digitsOnly(date);
    // The placeholder 00/00/0000 gives the digits 00000000, which contain no nonzero digit, so the
    // date is stored empty; an empty field gives the same. Any text with a nonzero digit is kept
    // exactly as typed, slashes included.
    s.data = digits.find_first_not_of('0') == std::string::npos ? std::string() : date;
    s.caminho = ss(generation_->outputFolderEdit->text());
    s.unidade = ss(generation_->managingUnitEdit->text());
    s.codEnt = ss(generation_->entityEdit->text());
    s.nomeEnt = ss(generation_->entityNameLabel->text());
    s.codDestino = ss(generation_->destinationEdit->text());
    s.nomeDestino = ss(generation_->destinationNameLabel->text());
    // Saved as the raw combo index, -1 when no month is chosen; applySettings accepts the same
    // range back.
    s.comboMes = generation_->monthList->currentIndex();
    s.cheio = generation_->filledOnlyCheck->isChecked();
    s.relaciona = generation_->relatedOnlyCheck->isChecked();
    s.contaContMes = generation_->monthAccountsOnlyCheck->isChecked();
    return s;
}

int GenerationForm::month() const {
    const int index = generation_->monthList->currentIndex();
    // Combo indices 0 to 12 become months 1 to 13; no choice (-1) gives 0. openErrorRecord and
    // openEntry fall back to this value when a log or file entry carries no month of its own.
    return index >= 0 && index <= 12 ? index + 1 : 0;
}

std::set<std::string> GenerationForm::selectedFiles() const {
    std::vector<std::string> marked;
    const auto& items = GenerationFormController::fileItems();
    for (int i = 0; i < fileChoice_->fileList->count(); ++i) {
        // An item counts only if it is checked and its file item is available; the names then go
        // to the controller's selection for the set the request takes.
        const auto* item = fileChoice_->fileList->item(i);
        if (item->checkState() == Qt::Checked && items[static_cast<std::size_t>(i)].available)
            marked.push_back(items[static_cast<std::size_t>(i)].text);
    }
    return GenerationFormController::selection(marked);
}

void GenerationForm::saveSettingsQuietly() {
    // Runs the save through guarded, as loadForm is run from showEvent, so the close path in
    // closeEvent goes on to accept the event.
    guarded([this] { controller_.saveSettings(settings()); });
}

bool GenerationForm::confirmStopForClosing() {
    return dialogs_.ask({"Atenção",
                         "A geração dos arquivos ainda está em andamento.\r\rDeseja cancelá-la "
                         "e fechar a janela?",
                         MessageIcon::Warning},
                        false);
}

void GenerationForm::closeEvent(QCloseEvent* event) {
    // The run's state decides: an idle form closes straight away, while a running one needs the
    // user's consent and is cancelled first.
    if (runner_.isRunning()) {
        if (!confirmStopForClosing()) {
            event->ignore();
            return;
        }
        // The run is told to stop and finishes its current file first.
        closing_ = true;
        runner_.cancel();
        // Blocks until the runner has stopped, so the close and the settings save happen only once
        // the run is over.
        runner_.waitForFinished();
    }
    // Every accepted close saves the current fields, whether or not they passed generate's checks.
    saveSettingsQuietly();
    event->accept();
}

bool GenerationForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == fileChoice_->fileList->viewport()) {
        // Always four columns of sixteen items.
        const QSize size = fileChoice_->fileList->viewport()->size();
        // A 1000 by 400 viewport, for example, gives cells of 249 by 24 pixels. Below 484 pixels
        // of width or 336 of height, the minimums of 120 and 20 take over.
        fileChoice_->fileList->setGridSize(
            QSize(std::max(size.width() / 4 - 1, 120), std::max(size.height() / 16 - 1, 20)));
        // Returning false lets the viewport handle the resize itself as well.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // In a combo box the arrow keys still change the choice; there only Return and Enter move
        // the focus.
        const bool combo = qobject_cast<QComboBox*>(watched) != nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_Down && !combo)) {
            // Returning true consumes the key, so Return in these fields moves on instead of
            // firing the default Gerar Arquivos button.
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Up && !combo) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- the choices ---------------------------------------------------------------------------

void GenerationForm::markAll() {
    // Applies the mark-all box's state to every item; it is called when the box is clicked and
    // once from loadForm.
    const bool mark = fileChoice_->markAllCheck->isChecked();
    const auto& items = GenerationFormController::fileItems();
    for (int i = 0; i < fileChoice_->fileList->count(); ++i) {
        auto* item = fileChoice_->fileList->item(i);
        const auto& file = items[static_cast<std::size_t>(i)];
        // Payroll and works files are never generated; files whose writer this version
        // lacks cannot be chosen either.
        const bool usable = !file.fixedOff && file.available;
        // Unusable items lose ItemIsEnabled, so they stay greyed, cannot be toggled, and are
        // always left unchecked whatever the box says.
        item->setFlags(usable ? (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled)
                              : Qt::ItemIsUserCheckable);
        item->setCheckState(usable && mark ? Qt::Checked : Qt::Unchecked);
    }
}

void GenerationForm::fillEntity(const EntityRow& row) {
    // The code and name are always replaced; the responsible's name and CPF only when the row has
    // non-blank values, with the CPF reduced to its digits.
    generation_->entityEdit->setText(qs(row.empresa));
    generation_->entityNameLabel->setText(qs(row.nome));
    if (!trim(row.nomeAutorid).empty())
        generation_->responsibleEdit->setText(qs(row.nomeAutorid));
    if (!trim(row.cpfAutorid).empty())
        generation_->cpfEdit->setText(qs(digitsOnly(row.cpfAutorid)));
    // A row without a managing unit leaves the field as it was and shows the warning instead.
    if (!row.codaudesp.empty())
        generation_->managingUnitEdit->setText(qs(row.codaudesp));
    else
        dialogs_.show({"Atenção", sigfis::managingUnitWarning(), MessageIcon::Warning});
}

void GenerationForm::lookUpEntity() {
    // inLookup_ stays true while the picker is open and until the function returns, even by an
    // exception, through Reset's destructor. entityCodeLeft and destinationCodeLeft ignore the
    // editingFinished signals that the focus changes fire meanwhile.
    inLookup_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inLookup_};
    if (auto row = dialogs_.pickEntity(this, controller_.entities()))
        fillEntity(*row);
    // The focus returns to the entity code whether a row was picked or the dialog was cancelled.
    generation_->entityEdit->setFocus();
}

void GenerationForm::entityCodeLeft() {
    if (inLookup_)
        return;
    // editingFinished fires even when the code is unchanged, and any entity edit invalidates the
    // chosen destination, so it is cleared first every time.
    generation_->destinationEdit->clear();
    generation_->destinationNameLabel->clear();
    const std::string code = trim(ss(generation_->entityEdit->text()));
    if (code.empty()) {
        generation_->entityNameLabel->clear();
        return;
    }
    // A known code fills the fields directly; an unknown one opens the picker rather than leaving
    // a code that matches no entity.
    if (auto row = controller_.findEntity(code))
        fillEntity(*row);
    else
        lookUpEntity();
}

void GenerationForm::lookUpDestination() {
    const std::string entity = trim(ss(generation_->entityEdit->text()));
    // Destinations belong to an entity, so without an entity code the user is sent back to that
    // field.
    if (entity.empty()) {
        dialogs_.show({"Atenção", "Escolha uma Entidade Contábil!", MessageIcon::Information});
        generation_->entityEdit->setFocus();
        focusTarget_ = generation_->entityEdit;
        return;
    }
    inLookup_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inLookup_};
    const auto rows = controller_.destinations(entity);
    if (rows.empty())
        dialogs_.show({"Atenção",
                       "Entidade não contêm Unidade Destino cadastrada.\r\rVá até o Compras > "
                       "05.Cadastro Auxiliares > 0504.Cadastro de Unidades e Setores e insira uma "
                       "UNIDADE para esta Empresa!!",
                       MessageIcon::Warning});
    // A picked destination fills its code and name; cancelling the picker leaves both fields as
    // they were.
    if (auto row = dialogs_.pickDestination(this, rows)) {
        generation_->destinationEdit->setText(qs(row->cod));
        generation_->destinationNameLabel->setText(qs(row->desti));
    }
}

void GenerationForm::destinationCodeLeft() {
    if (inLookup_)
        return;
    const std::string code = trim(ss(generation_->destinationEdit->text()));
    if (code.empty()) {
        generation_->destinationNameLabel->clear();
        return;
    }
    // An unknown code opens the picker, which first checks again that an entity is set.
    if (auto row = controller_.findDestination(ss(generation_->entityEdit->text()), code))
        generation_->destinationNameLabel->setText(qs(row->desti));
    else
        lookUpDestination();
}

void GenerationForm::chooseFolder() {
    // The dialog starts at the current folder text. A chosen folder gets its trailing separator
    // through withSeparator, and a cancelled dialog leaves the text unchanged.
    if (auto folder = dialogs_.chooseFolder(this, generation_->outputFolderEdit->text()))
        generation_->outputFolderEdit->setText(withSeparator(*folder));
}

void GenerationForm::focusField(FormField field) {
    // Maps the field named by a failed check to its widget; None focuses nothing and clears
    // focusTarget_.
    QWidget* target = nullptr;
    switch (field) {
    case FormField::Month:
        target = generation_->monthList;
        break;
    case FormField::ResponsibleName:
        target = generation_->responsibleEdit;
        break;
    case FormField::ResponsibleCpf:
        target = generation_->cpfEdit;
        break;
    case FormField::TermStart:
        target = generation_->termStartEdit;
        break;
    case FormField::OutputFolder:
        target = generation_->outputFolderEdit;
        break;
    case FormField::Entity:
        target = generation_->entityEdit;
        break;
    case FormField::DestinationUnit:
        target = generation_->destinationEdit;
        break;
    case FormField::ManagingUnit:
        target = generation_->managingUnitEdit;
        break;
    case FormField::None:
        break;
    }
    focusTarget_ = target;
    if (target)
        target->setFocus();
}

// --- the run -------------------------------------------------------------------------------

void GenerationForm::generate() {
    // One run at a time: nothing happens while this runner is busy or while
    // GenerationRunner::anyRunning reports a run.
    if (runner_.isRunning() || GenerationRunner::anyRunning())
        return;
    focusTarget_ = nullptr;
    pages_->setCurrentIndex(PageGeneration);
    listingButton_->setEnabled(false);
    // prepareGeneration takes the settings, the three run options and the session, and returns
    // both the check result and the request the runner needs.
    sigfis::GenerationStart start =
        sigfis::prepareGeneration(settings(),
                                  {generation_->withoutBidNumberCheck->isChecked(), selectedFiles(),
                                   generation_->validateOnlyCheck->isChecked()},
                                  controller_.session());
    const sigfis::GenerationCheck& check = start.check;
    // A failed check shows its message and focuses the offending field; a bad output folder also
    // opens the folder chooser at once.
    if (!check.passed()) {
        dialogs_.show(*check.failure);
        focusField(check.field);
        if (check.field == FormField::OutputFolder)
            chooseFolder();
        return;
    }
    // The check's names replace the labels, so the settings saved next carry the names the check
    // found.
    generation_->entityNameLabel->setText(qs(check.entityName));
    generation_->destinationNameLabel->setText(qs(check.destinationName));
    // Only settings that passed the checks are remembered.
    controller_.saveSettings(settings());

    // Everything the previous run left is cleared before the new one starts: both models, the
    // remembered log, the filters and the labels.
    filesModel_.clear();
    errorModel_.clear();
    memory_.log.clear();
    rebuildFilters();
    errorsButton_->setEnabled(false);
    errorLog_->errorDetail->clear();
    generation_->errorCountLabel->clear();
    generation_->statusLabel->clear();
    // A 0..1 range at 0 empties the bar and takes it out of the busy mode that an unknown row
    // count may have left.
    generation_->fileProgress->setRange(0, 1);
    generation_->fileProgress->setValue(0);
    generation_->overallProgress->setValue(0);
    // Kept hidden until monthStarted sees a second month or runFinished decides from the outcome.
    generation_->generatedFilesView->setColumnHidden(GeneratedFilesModel::Mes, true);
    lastOutcome_.reset();
    runMonth_ = 0;
    // Remembered because runFinished picks its messages by it, and because a validation-only run
    // writes no files to list.
    validatingOnly_ = start.request.options.validateOnly;
    GenerationJob job{controller_.session().ini(), std::move(start.request)};
    // If the runner refuses to start, the form stays idle with its models already cleared, and
    // runStarted is not emitted.
    if (!runner_.start(std::move(job)))
        return;
    setRunning(true);
    emit runStarted();
}

void GenerationForm::setRunning(bool running) {
    // Locks the inputs, the file choice, generation, printing and exporting while a run lasts;
    // Close becomes Cancelar.
    generation_->inputs->setEnabled(!running);
    pages_->widget(PageFiles)->setEnabled(!running);
    generateButton_->setEnabled(!running);
    closeButton_->setText(running ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
    errorLog_->printButton->setEnabled(!running);
    errorLog_->exportButton->setEnabled(!running);
    // The error tab is hidden during a run. When the run stops, only the waiting text is cleared
    // here; runFinished brings the tab back through showErrorPage when there are errors.
    if (running)
        pages_->setTabVisible(PageErrors, false);
    else
        generation_->waitingLabel->clear();
}

// The bars keep what the run reached: a finished month shows all its files, the last file
// all its rows; a cancelled run shows where it stopped.
void GenerationForm::finishProgress(const sigfis::RunOutcome& outcome) {
    // A maximum of 0 means an unknown row count left the bar busy; giving it 0..1 lets it show a
    // value again.
    auto* file = generation_->fileProgress;
    if (file->maximum() == 0)
        file->setRange(0, 1);
    const bool cancelled = outcome.end == sigfis::RunEnd::Cancelled;
    // A finished run fills both bars, while a cancelled one keeps the values it reached.
    if (!cancelled) {
        file->setValue(file->maximum());
        generation_->overallProgress->setValue(generation_->overallProgress->maximum());
    }
    // One line: which months, how many files, and how the run ended.
    QString text;
    // For example, three months holding 10, 12 and 9 files without errors give "Geração concluída:
    // " with the first and last month captions joined by " a ", then ", 31 arquivos listados."; a
    // cancelled run names only its last month.
    if (!outcome.months.empty()) {
        std::size_t files = 0;
        for (const auto& month : outcome.months)
            files += month.files.size();
        const QString first = monthCaption(outcome.months.front().month);
        const QString last = monthCaption(outcome.months.back().month);
        text = (cancelled ? QStringLiteral("Geração cancelada em ") + last
                          : QStringLiteral("Geração concluída: ") +
                                (first == last ? first : first + QStringLiteral(" a ") + last)) +
               QStringLiteral(", ") + QString::number(files) +
               QStringLiteral(" arquivos listados") +
               (outcome.anyErrors() ? QStringLiteral(", com erros.") : QStringLiteral("."));
    }
    // With no months in the outcome the text stays empty, so the status label and its tooltip are
    // cleared.
    generation_->statusLabel->setText(text);
    generation_->statusLabel->setToolTip(text);
}

void GenerationForm::stopOrClose() {
    // While a run lasts, this only asks the runner to cancel and shows the waiting text; the
    // buttons come back when runFinished calls setRunning(false).
    if (runner_.isRunning()) {
        runner_.cancel();
        generation_->waitingLabel->setText(QStringLiteral("Cancelando..."));
        return;
    }
    // When onCloseRequested is set, it replaces closing the widget, so whoever set it decides what
    // closing means.
    if (onCloseRequested)
        onCloseRequested();
    else
        close();
}

void GenerationForm::connectRunner() {
    connect(&runner_, &GenerationRunner::statusChanged, this, [this](const QString& title) {
        generation_->statusLabel->setText(title);
        generation_->statusLabel->setToolTip(title);
    });
    connect(&runner_, &GenerationRunner::progressChanged, this, [this](const sigfis::Progress& p) {
        // The month's bar counts files: each file is kStepsPerFile steps of the run.
        const int files = std::max(p.overallMaximum / sigfis::Progress::kStepsPerFile, 1);
        generation_->overallProgress->setMaximum(files);
        generation_->overallProgress->setValue(
            std::min(p.overall / sigfis::Progress::kStepsPerFile, files));
        // A large query streams without a known row count: the bar then only shows activity.
        if (p.partMaximum == sigfis::Progress::kUnknownRows) {
            // A 0..0 range puts the bar in busy mode; returning early leaves its format and value
            // as they were.
            generation_->fileProgress->setRange(0, 0);
            return;
        }
        // A part with no rows shows "sem registros" on a 0..1 bar; otherwise the bar reads "%v de
        // %m registros" with the value capped at the maximum.
        generation_->fileProgress->setFormat(p.partMaximum == 0
                                                 ? QStringLiteral("sem registros")
                                                 : QStringLiteral("%v de %m registros"));
        generation_->fileProgress->setRange(0, std::max(p.partMaximum, 1));
        generation_->fileProgress->setValue(std::min(p.part, std::max(p.partMaximum, 1)));
    });
    connect(&runner_, &GenerationRunner::fileAdded, this,
            [this](std::size_t i, const sigfis::FileEntry& e) {
                // The runner's index i identifies the file entry for later update and remove
                // calls; the row the model returns is scrolled into view.
                const int row = filesModel_.add(i, e);
                generation_->generatedFilesView->scrollTo(filesModel_.index(row, 0));
            });
    connect(&runner_, &GenerationRunner::fileUpdated, this,
            [this](std::size_t i, const sigfis::FileEntry& e) { filesModel_.update(i, e); });
    connect(&runner_, &GenerationRunner::fileRemoved, this,
            [this](std::size_t i) { filesModel_.remove(i); });
    connect(&runner_, &GenerationRunner::sqlEchoed, this,
            [this](const QString& text) { sql_->sqlText->appendPlainText(text); });
    connect(&runner_, &GenerationRunner::errorLogged, this,
            [this](const sigfis::ErrorRow& row, int count) {
                // Each live error is tagged with runMonth_, the month the latest monthStarted
                // announced.
                errorModel_.addRow(row, runMonth_);
                // The runner passes the count; it restarts with each month, since monthStarted
                // clears the label, until runFinished shows the whole run's count.
                generation_->errorCountLabel->setText(
                    qs(sigfis::WriterContext::errorCountLabel(count)));
            });
    connect(
        &runner_, &GenerationRunner::monthStarted, this, [this](int month, const QString& waiting) {
            // Each month starts its own part of the list and of the log; the earlier
            // months' stay, so a run of every month shows them all. The SQL page shows
            // the month being generated.
            runMonth_ = month;
            filesModel_.startMonth(month);
            // Rows left from an earlier month mean that this run lists more than one month, so the
            // Mes column is shown.
            if (filesModel_.rowCount() > 0) // a second month: the list names them
                generation_->generatedFilesView->setColumnHidden(GeneratedFilesModel::Mes, false);
            sql_->sqlText->clear();
            generation_->errorCountLabel->clear();
            generation_->waitingLabel->setText(waiting);
        });
    connect(&runner_, &GenerationRunner::finished, this,
            [this](const sigfis::RunOutcome& outcome) { runFinished(outcome); });
    connect(&runner_, &GenerationRunner::failed, this,
            [this](std::exception_ptr error) { runFailed(error); });
}

void GenerationForm::runFinished(const sigfis::RunOutcome& outcome) {
    // Kept whole, while its months rebuild the files list and the log below.
    lastOutcome_ = outcome;
    setRunning(false);
    // What the run gives at its end is the whole of it: every month's files and log.
    std::vector<MonthFile> files;
    std::vector<LoggedError> log;
    for (const auto& month : outcome.months) {
        for (const auto& entry : month.files)
            files.push_back({month.month, entry, month.cancelled});
        for (const auto& row : month.errors)
            log.push_back({month.month, row});
    }
    // An outcome with no months leaves the files the signals added and keeps memory_'s folder. Its
    // log stays as generate cleared it, so the error model below ends empty.
    if (!outcome.months.empty()) {
        filesModel_.setMonths(std::move(files));
        // The month column names the months of a longer run, and a cancelled month.
        const bool cancelledMonth = std::any_of(outcome.months.begin(), outcome.months.end(),
                                                [](const auto& m) { return m.cancelled; });
        // Only a single uncancelled month hides the month column; two or more months, or any
        // cancelled month, show it.
        generation_->generatedFilesView->setColumnHidden(
            GeneratedFilesModel::Mes, outcome.months.size() < 2 && !cancelledMonth);
        memory_.log = std::move(log);
        // The last month's folder is the one that Abrir Pasta and the file listing use.
        memory_.monthFolder = outcome.months.back().folder;
        memory_.generatedAt =
            ss(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
    errorModel_.setRows(memory_.log);
    rebuildFilters();
    errorsButton_->setEnabled(!memory_.log.empty());
    // The count under the bars is the whole run's, not its last month's.
    if (memory_.log.empty())
        generation_->errorCountLabel->clear();
    else
        generation_->errorCountLabel->setText(
            qs(sigfis::WriterContext::errorCountLabel(static_cast<int>(memory_.log.size()))));
    finishProgress(outcome);
    emit runEnded();
    // With the window closing, the models and memory are updated but no dialog is shown.
    if (closing_)
        return;
    const bool withErrors = outcome.anyErrors();
    // A lock stop that produced no month gets its own warning and nothing else.
    if (outcome.months.empty() && outcome.end == sigfis::RunEnd::StoppedByLock) {
        // Nothing was generated: say so rather than report the previous run's result.
        dialogs_.show({"Atenção", sigfis::lockStoppedText(outcome.lockStoppedAt, "\r"),
                       MessageIcon::Warning});
        return;
    }
    // A cancelled run always says so; a cancelled run with errors then skips the errors-in-form
    // message but still opens the error page.
    if (outcome.end == sigfis::RunEnd::Cancelled)
        dialogs_.show({"Atenção", sigfis::kCancelledText, MessageIcon::Information});
    if (withErrors) {
        if (outcome.end != sigfis::RunEnd::Cancelled)
            dialogs_.show({"Atenção",
                           validatingOnly_ ? sigfis::kValidatedWithErrorsInFormText
                                           : sigfis::kErrorsInFormText,
                           MessageIcon::Warning});
        showErrorPage();
        // With errors, the listing stays disabled and the user is left on the error page.
        listingButton_->setEnabled(false);
        return;
    }
    // Without errors, the form returns to the generation tab and hides the now-empty error tab.
    pages_->setCurrentIndex(PageGeneration);
    pages_->setTabVisible(PageErrors, false);
    if (outcome.end == sigfis::RunEnd::Cancelled)
        return;
    // A validation-only run wrote nothing, so there is neither a success message with a folder nor
    // a listing.
    if (validatingOnly_) {
        // Nothing was written: there is no folder to list.
        dialogs_.show({"Atenção", sigfis::kValidatedText, MessageIcon::Information});
        return;
    }
    // The message names the folder typed on the form, and only this path enables the listing
    // button.
    dialogs_.show({"Atenção", sigfis::successText(ss(generation_->outputFolderEdit->text()), "\r"),
                   MessageIcon::Information});
    listingButton_->setEnabled(true);
}

void GenerationForm::runFailed(std::exception_ptr error) {
    // No outcome arrives on failure, so the models and memory_ keep what the run's signals left;
    // only the running state is undone.
    setRunning(false);
    emit runEnded();
    if (closing_)
        return;
    // An installed ErrorHandler takes the exception whole. Without one, a std::exception's message
    // is shown, and any other exception is dropped silently.
    if (ErrorHandler* handler = ErrorHandler::installed()) {
        handler->handle(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        dialogs_.show({"Atenção", e.what(), MessageIcon::Information});
    } catch (...) {
    }
}

// --- the error page ------------------------------------------------------------------------

void GenerationForm::showErrorPage() {
    pages_->setTabVisible(PageErrors, true);
    pages_->setCurrentIndex(PageErrors);
    // With no current row, the first row's Erro cell becomes current so the detail pane has
    // something to show.
    if (!errorLog_->errorTable->currentIndex().isValid() && errorModel_.rowCount() > 0)
        errorLog_->errorTable->setCurrentIndex(errorModel_.index(0, ErrorLogModel::Erro));
    // Print and export are enabled here even after setRunning has disabled them, since
    // showErrorPage runs once the run has stopped.
    errorLog_->printButton->setEnabled(true);
    errorLog_->exportButton->setEnabled(true);
}

void GenerationForm::showErrors() {
    // Looks at all rows, not only the visible ones, so a log hidden entirely by the filters still
    // opens the page.
    if (errorModel_.allRows().empty())
        return;
    showErrorPage();
}

void GenerationForm::rebuildFilters() {
    {
        // Signals are blocked so the clearing and adding do not call filterChanged once per item;
        // filterChanged runs once at the end instead.
        const QSignalBlocker block(errorLog_->fileFilter);
        errorLog_->fileFilter->clear();
        errorLog_->fileFilter->addItem(QStringLiteral("TODOS"));
        for (const auto& file : errorModel_.files())
            errorLog_->fileFilter->addItem(qs(file));
        errorLog_->fileFilter->setCurrentIndex(0);
    }
    {
        const QSignalBlocker block(errorLog_->monthFilter);
        errorLog_->monthFilter->clear();
        // Item data 0 stands for all months; months equal to 0, unknown, get no item of their own.
        errorLog_->monthFilter->addItem(QStringLiteral("TODOS"), 0);
        for (int month : errorModel_.months())
            if (month != 0)
                errorLog_->monthFilter->addItem(monthCaption(month), month);
        errorLog_->monthFilter->setCurrentIndex(0);
        // A log of one month, or of no known month, has nothing to choose between.
        const bool severalMonths = errorLog_->monthFilter->count() > 2;
        errorLog_->monthFilter->setEnabled(severalMonths);
        errorLog_->errorTable->setColumnHidden(ErrorLogModel::Mes, !severalMonths);
    }
    filterChanged();
}

void GenerationForm::filterChanged() {
    // Severity index 0 selects errors and index 1 warnings; any other index shows everything.
    StatusFilter status = StatusFilter::All;
    if (errorLog_->severityFilter->currentIndex() == 0)
        status = StatusFilter::Errors;
    else if (errorLog_->severityFilter->currentIndex() == 1)
        status = StatusFilter::Warnings;
    errorModel_.setFilters(status, ss(errorLog_->fileFilter->currentText()),
                           errorLog_->monthFilter->currentData().toInt(),
                           errorLog_->searchEdit->text());
    showDetail();
}

void GenerationForm::showDetail() {
    const QModelIndex current = errorLog_->errorTable->currentIndex();
    // An invalid current index, after a reset or with no row chosen, empties the pane.
    errorLog_->errorDetail->setPlainText(current.isValid() ? errorModel_.detailText(current)
                                                           : QString());
}

void GenerationForm::printErrors() {
    // The wait cursor is restored by Restore's destructor on every way out of the function,
    // exceptions included.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const auto header = report::readMunicipalityHeader(controller_.session().connection());
    ErrorReportContext context;
    context.exercicio = controller_.fiscalYear();
    // A chosen month names itself. With all months shown, a one-month log names that month and a
    // longer log gets the fixed caption; a log whose only month is 0 leaves the month unset.
    const int shownMonth = errorLog_->monthFilter->currentData().toInt();
    const auto months = errorModel_.months();
    if (shownMonth != 0)
        context.month = ss(monthCaption(shownMonth));
    else if (months.size() == 1 && months.front() != 0)
        context.month = ss(monthCaption(months.front()));
    else if (months.size() > 1)
        context.month = "13 - Até o mês finalizado";
    context.generatedAt = memory_.generatedAt;
    // visibleRows gives only the rows the filters leave, so the report prints what the table
    // shows.
    previewErrorReport(this, header, context, errorModel_.visibleRows(), dialogs_,
                       ss(generation_->outputFolderEdit->text()));
}

void GenerationForm::exportErrors() {
    // The suggested name is glued onto the folder text, which chooseFolder always ends with a
    // separator.
    const QString start = generation_->outputFolderEdit->text() + QStringLiteral("LOG_ERROS.csv");
    const auto file = dialogs_.chooseSaveFile(this, start, QStringLiteral("Planilha CSV (*.csv)"));
    if (!file)
        return;
    QString path = *file;
    // The extension is added only when it is missing, in any letter case, so "LOG.CSV" stays as
    // typed.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    // Binary mode writes the CSV's bytes, line endings included, exactly as the model produced
    // them.
    std::ofstream out(pathFromUtf8(ss(path)), std::ios::binary);
    // The byte order mark lets spreadsheets read the accents as UTF-8.
    out << "\xEF\xBB\xBF" << errorModel_.csv();
    out.close();
    // The stream is tested after close, so a file that failed to open and a write or close that
    // failed both reach this warning.
    if (!out) {
        dialogs_.show({"Atenção", "Não foi possível gravar o arquivo " + ss(path) + ".",
                       MessageIcon::Warning});
        return;
    }
    // The count is errorModel_.rowCount(), the rows the current filters leave.
    dialogs_.show({"Atenção",
                   "Log de erros exportado com " + std::to_string(errorModel_.rowCount()) +
                       " linhas para:\r" + ss(path),
                   MessageIcon::Information});
}

// --- the generated files -------------------------------------------------------------------

void GenerationForm::openOutputFolder() {
    // The last run's month folder comes first; when it is unset or no longer a directory, the
    // folder typed on the form is used instead. Errors from is_directory go to ec and count as not
    // a directory.
    std::filesystem::path folder = memory_.monthFolder;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        folder = pathFromUtf8(trim(ss(generation_->outputFolderEdit->text())));
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        dialogs_.show(
            {"Atenção", "Local onde o Arquivo será gerado Inexistente!", MessageIcon::Warning});
        return;
    }
    openFolder(qs(pathToUtf8(folder)));
}

void GenerationForm::showFileListing() {
    // The listing always describes the last run's month folder, not the folder typed on the form.
    const QString listing = qs(GenerationFormController::listingText(memory_.monthFolder));
    // When onShowListing is set, it receives the text instead of the modal window.
    if (onShowListing) {
        onShowListing(listing);
        return;
    }
    FileListingWindow window(
        listing,
        [this, text = ss(listing)](QWidget* parent) {
            // The header is read only when the window's callback runs, not when the window opens.
            const auto header = report::readMunicipalityHeader(controller_.session().connection());
            previewFileListing(parent, header, text, dialogs_, pathToUtf8(memory_.monthFolder),
                               pathToUtf8(memory_.monthFolder.filename()));
        },
        this);
    window.exec();
}

void GenerationForm::openErrorRecord(int row) {
    // row is a view row, so it is checked against the filtered count and indexes visibleEntries,
    // not allRows.
    if (row < 0 || row >= errorModel_.rowCount())
        return;
    const LoggedError entry = errorModel_.visibleEntries()[static_cast<std::size_t>(row)];
    if (!entry.row.linha)
        return; // a failure with no place in a file: the detail pane says all there is
    // An entry without a month falls back to the month chosen on the form.
    const int month = entry.month != 0 ? entry.month : this->month();
    const auto file = GenerationFormController::entryFile(ss(generation_->outputFolderEdit->text()),
                                                          ss(monthCaption(month)), entry.row.tipo);
    int first = 0;
    int last = 0;
    // A "first-last" column range such as "12-20" gives 12 and 20; without a dash both stay 0, and
    // atoi turns any non-numeric part into 0.
    if (const auto dash = entry.row.colunas.find('-'); dash != std::string::npos) {
        first = std::atoi(entry.row.colunas.substr(0, dash).c_str());
        last = std::atoi(entry.row.colunas.substr(dash + 1).c_str());
    }
    showFileAt(file, *entry.row.linha, first, last);
}

void GenerationForm::openEntry(int row) {
    if (row < 0 || row >= filesModel_.rowCount())
        return;
    // Reads the listed file at the view row, which the bounds check above keeps in range.
    const MonthFile& listed = filesModel_.at(row);
    // A file written with errors shows its errors.
    if (GeneratedFilesModel::paintedAsError(listed.entry) && !errorModel_.allRows().empty()) {
        showErrorPage();
        const int file = errorLog_->fileFilter->findText(qs(listed.entry.file));
        // findData and findText return -1 when the month or file has no filter item, and the
        // filter is then left as it was.
        const int month = errorLog_->monthFilter->findData(listed.month);
        if (month >= 0)
            errorLog_->monthFilter->setCurrentIndex(month);
        if (file >= 0)
            errorLog_->fileFilter->setCurrentIndex(file);
        return;
    }
    // Opening a file in the editor never reports a failure.
    try {
        const auto& entry = listed.entry;
        // An empty file has nothing to open.
        if (entry.state == sigfis::FileState::Empty)
            return;
        // As in openErrorRecord, a file without a month uses the month chosen on the form to build
        // its path.
        const int month = listed.month != 0 ? listed.month : this->month();
        const auto file = GenerationFormController::entryFile(
            ss(generation_->outputFolderEdit->text()), ss(monthCaption(month)), entry.file);
        std::error_code ec;
        // A file that does not exist on disk is skipped without a message, and so is an exists()
        // error, which goes to ec.
        if (!std::filesystem::exists(file, ec))
            return;
        const std::string editor = controller_.editorPath();
        // A blank editor path tells the user where to set one in the menus.
        if (trim(editor).empty()) {
            dialogs_.show({"Atenção",
                           "Aplicativo para abrir o Arquivo ainda não foi definido.\r\rObs.: Para "
                           "Defini-lo entre no menu \"Utilitários\" e escolha a opção \r\"Caminho "
                           "do Editor de Textos\".",
                           MessageIcon::Information});
            return;
        }
        // The editor starts only if its path exists; otherwise nothing happens, and the catch
        // below swallows any exception.
        if (std::filesystem::exists(pathFromUtf8(editor), ec))
            startEditor(qs(editor), qs(pathToUtf8(file)));
    } catch (...) {
    }
}

} // namespace tcerj::gui
