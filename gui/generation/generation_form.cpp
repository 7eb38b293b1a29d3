#include "gui/generation/generation_form.h"

#include "common/file_routines.h"
#include "common/text_filters.h"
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
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

namespace tcerj::gui {
namespace {

using sigfis::FormField;

// Headings stand out from the page's font by size and weight.
void makeHeading(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    label->setFont(font);
}

QString withSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QLatin1Char('\\')))
        folder += QChar::fromLatin1(static_cast<char>(std::filesystem::path::preferred_separator));
    return folder;
}

} // namespace

GenerationForm::GenerationForm(Session& session, DesktopDialogs& dialogs, GenerationMemory& memory,
                               bool developerFlag, QWidget* parent)
    : QWidget(parent), controller_(session, developerFlag), dialogs_(dialogs), memory_(memory),
      runner_(dialogs), generation_(std::make_unique<Ui::GenerationPage>()),
      errorLog_(std::make_unique<Ui::ErrorLogPage>()),
      fileChoice_(std::make_unique<Ui::FileChoicePage>()), sql_(std::make_unique<Ui::SqlPage>()) {
    setObjectName(QStringLiteral("generationForm"));
    setWindowTitle(QStringLiteral("Gerar Arquivos para o SIGFIS"));
    build();
    connectRunner();
}

GenerationForm::~GenerationForm() = default;

// --- building ----------------------------------------------------------------------------

void GenerationForm::build() {
    titleLabel_ = new QLabel(QStringLiteral("S I G F I S  -  "), this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    makeHeading(titleLabel_);
    auto* subtitle = new QLabel(QStringLiteral("Layout Arquivos Versão SIGFIS 2013 v3  "), this);
    subtitle->setObjectName(QStringLiteral("subtitleLabel"));
    auto* titleBar = new QWidget(this);
    titleBar->setAutoFillBackground(true);
    QPalette titlePalette = titleBar->palette();
    titlePalette.setColor(QPalette::Window, QColor(32, 64, 112));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    titleBar->setPalette(titlePalette);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->addWidget(titleLabel_);
    titleRow->addStretch();
    titleRow->addWidget(subtitle);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->addTab(setUpGenerationPage(), QStringLiteral("Geração de Arquivos"));
    pages_->addTab(setUpErrorPage(), QStringLiteral("Log de Erros"));
    pages_->addTab(setUpFilesPage(), QStringLiteral("Escolha os TXTs"));
    pages_->addTab(setUpSqlPage(), QStringLiteral("SQL dos Arquivos"));

    listingButton_ = new QPushButton(QStringLiteral("Lista de Arquivos Gerados"), this);
    listingButton_->setObjectName(QStringLiteral("listingButton"));
    listingButton_->setEnabled(false);
    closeButton_ = new QPushButton(QStringLiteral("Fechar"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    generateButton_ = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    generateButton_->setObjectName(QStringLiteral("generateButton"));
    generateButton_->setDefault(true);
    connect(listingButton_, &QPushButton::clicked, this, [this] { showFileListing(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { stopOrClose(); });
    connect(generateButton_, &QPushButton::clicked, this, [this] { generate(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(listingButton_);
    bottom->addStretch();
    bottom->addWidget(closeButton_);
    bottom->addWidget(generateButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleBar);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
}

QWidget* GenerationForm::setUpGenerationPage() {
    auto* page = new QWidget;
    generation_->setupUi(page);
    auto& ui = *generation_;
    makeHeading(ui.heading);
    for (const auto& item : GenerationFormController::monthItems())
        ui.monthList->addItem(qs(item));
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
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui.responsibleEdit, ui.cpfEdit, ui.termStartEdit, ui.monthList, ui.outputFolderEdit,
             ui.managingUnitEdit, ui.entityEdit, ui.destinationEdit})
        field->installEventFilter(this);

    // The legend of the file states, before the error count.
    int at = 0;
    for (int s = 0; s < kFileStateCount; ++s) {
        auto* icon = new QLabel(page);
        icon->setPixmap(fileStateIcon(s).pixmap(16, 16));
        ui.legendLayout->insertWidget(at++, icon);
        ui.legendLayout->insertWidget(at++, new QLabel(fileStateText(s), page));
        ui.legendLayout->insertSpacing(at++, 12);
    }

    ui.generatedFilesView->setModel(&filesModel_);
    ui.generatedFilesView->setColumnWidth(0, 160);
    ui.generatedFilesView->setColumnWidth(1, 360);
    connect(ui.generatedFilesView, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openEntry(index.row()); });
    return page;
}

QWidget* GenerationForm::setUpErrorPage() {
    auto* page = new QWidget;
    errorLog_->setupUi(page);
    auto& ui = *errorLog_;
    ui.errorTable->setModel(&errorModel_);
    ui.errorTable->setColumnWidth(ErrorLogModel::Icon, 28);
    ui.errorTable->setColumnWidth(ErrorLogModel::Seq, 50);
    ui.errorTable->setColumnWidth(ErrorLogModel::Tipo, 140);
    ui.errorTable->setColumnWidth(ErrorLogModel::Chave, 120);
    ui.errorTable->setColumnWidth(ErrorLogModel::Erro, 360);
    errorSort_ = new GridTitleSort(ui.errorTable);

    connect(ui.severityFilter, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(ui.fileFilter, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(ui.printButton, &QPushButton::clicked, this, [this] { printErrors(); });
    connect(ui.errorTable, &QTableView::clicked, this,
            [this](const QModelIndex& index) { cellClicked(index); });
    connect(ui.errorTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { cellClicked(index); });
    return page;
}

QWidget* GenerationForm::setUpFilesPage() {
    auto* page = new QWidget;
    fileChoice_->setupUi(page);
    auto& ui = *fileChoice_;
    makeHeading(ui.heading);
    // Four columns: the items run down and wrap into the next column.
    ui.fileList->viewport()->installEventFilter(this);
    for (const auto& file : GenerationFormController::fileItems()) {
        auto* item = new QListWidgetItem(qs(file.text), ui.fileList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        if (!file.fixedOff && !file.available)
            item->setToolTip(QStringLiteral("Ainda não disponível nesta versão do programa."));
        item->setSizeHint(QSize(240, 22));
    }
    connect(ui.markAllCheck, &QCheckBox::clicked, this, [this] { markAll(); });
    return page;
}

QWidget* GenerationForm::setUpSqlPage() {
    auto* page = new QWidget;
    sql_->setupUi(page);
    sql_->sqlText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return page;
}

// --- showing and closing -------------------------------------------------------------------

void GenerationForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    guarded([this] { loadForm(); });
}

void GenerationForm::loadForm() {
    pages_->setCurrentIndex(PageGeneration);
    pages_->setTabVisible(PageErrors, false);
    pages_->setTabVisible(PageSql, false);
    titleLabel_->setText(QStringLiteral("S I G F I S  -  ") + qs(controller_.fiscalYear()));
    applySettings(controller_.loadSettings(settings()));
    markAll();
    if (controller_.developerMode()) {
#ifdef _WIN32
        generation_->outputFolderEdit->setText(QStringLiteral("C:\\TCE_RJ\\"));
#endif
        pages_->setTabVisible(PageSql, true);
    }
    // The log of the last run outlives the form.
    errorModel_.setRows(memory_.log);
    rebuildFileFilter(memory_.log);
}

void GenerationForm::applySettings(const sigfis::GenerationSettings& s) {
    generation_->responsibleEdit->setText(qs(s.nome));
    generation_->cpfEdit->setText(qs(s.cpf));
    generation_->termStartEdit->setText(s.data.empty() ? QStringLiteral("00/00/0000") : qs(s.data));
    generation_->outputFolderEdit->setText(qs(s.caminho));
    generation_->managingUnitEdit->setText(qs(s.unidade));
    generation_->entityEdit->setText(qs(s.codEnt));
    generation_->entityNameLabel->setText(qs(s.nomeEnt));
    generation_->destinationEdit->setText(qs(s.codDestino));
    generation_->destinationNameLabel->setText(qs(s.nomeDestino));
    {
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
    s.data = digits.find_first_not_of('0') == std::string::npos ? std::string() : date;
    s.caminho = ss(generation_->outputFolderEdit->text());
    s.unidade = ss(generation_->managingUnitEdit->text());
    s.codEnt = ss(generation_->entityEdit->text());
    s.nomeEnt = ss(generation_->entityNameLabel->text());
    s.codDestino = ss(generation_->destinationEdit->text());
    s.nomeDestino = ss(generation_->destinationNameLabel->text());
    s.comboMes = generation_->monthList->currentIndex();
    s.cheio = generation_->filledOnlyCheck->isChecked();
    s.relaciona = generation_->relatedOnlyCheck->isChecked();
    s.contaContMes = generation_->monthAccountsOnlyCheck->isChecked();
    return s;
}

int GenerationForm::month() const {
    const int index = generation_->monthList->currentIndex();
    return index >= 0 && index <= 12 ? index + 1 : 0;
}

std::set<std::string> GenerationForm::selectedFiles() const {
    std::vector<std::string> marked;
    const auto& items = GenerationFormController::fileItems();
    for (int i = 0; i < fileChoice_->fileList->count(); ++i) {
        const auto* item = fileChoice_->fileList->item(i);
        if (item->checkState() == Qt::Checked && items[static_cast<std::size_t>(i)].available)
            marked.push_back(items[static_cast<std::size_t>(i)].text);
    }
    return GenerationFormController::selection(marked);
}

void GenerationForm::saveSettingsQuietly() {
    guarded([this] { controller_.saveSettings(settings()); });
}

void GenerationForm::closeEvent(QCloseEvent* event) {
    if (runner_.isRunning()) {
        // The run is told to stop and finishes its current file first.
        closing_ = true;
        runner_.cancel();
        runner_.waitForFinished();
    }
    saveSettingsQuietly();
    event->accept();
}

bool GenerationForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == fileChoice_->fileList->viewport()) {
        // Always four columns of sixteen items.
        const QSize size = fileChoice_->fileList->viewport()->size();
        fileChoice_->fileList->setGridSize(
            QSize(std::max(size.width() / 4 - 1, 120), std::max(size.height() / 16 - 1, 20)));
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool combo = qobject_cast<QComboBox*>(watched) != nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_Down && !combo)) {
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
    const bool mark = fileChoice_->markAllCheck->isChecked();
    const auto& items = GenerationFormController::fileItems();
    for (int i = 0; i < fileChoice_->fileList->count(); ++i) {
        auto* item = fileChoice_->fileList->item(i);
        const auto& file = items[static_cast<std::size_t>(i)];
        // Payroll and works files are never generated; files whose writer this version
        // lacks cannot be chosen either.
        const bool usable = !file.fixedOff && file.available;
        item->setFlags(usable ? (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled)
                              : Qt::ItemIsUserCheckable);
        item->setCheckState(usable && mark ? Qt::Checked : Qt::Unchecked);
    }
}

void GenerationForm::fillEntity(const EntityRow& row) {
    generation_->entityEdit->setText(qs(row.empresa));
    generation_->entityNameLabel->setText(qs(row.nome));
    if (!trim(row.nomeAutorid).empty())
        generation_->responsibleEdit->setText(qs(row.nomeAutorid));
    if (!trim(row.cpfAutorid).empty())
        generation_->cpfEdit->setText(qs(digitsOnly(row.cpfAutorid)));
    if (!row.codaudesp.empty())
        generation_->managingUnitEdit->setText(qs(row.codaudesp));
    else
        dialogs_.show({"Atenção", sigfis::managingUnitWarning(), MessageIcon::Warning});
}

void GenerationForm::lookUpEntity() {
    inLookup_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inLookup_};
    if (auto row = dialogs_.pickEntity(this, controller_.entities()))
        fillEntity(*row);
    generation_->entityEdit->setFocus();
}

void GenerationForm::entityCodeLeft() {
    if (inLookup_)
        return;
    generation_->destinationEdit->clear();
    generation_->destinationNameLabel->clear();
    const std::string code = trim(ss(generation_->entityEdit->text()));
    if (code.empty()) {
        generation_->entityNameLabel->clear();
        return;
    }
    if (auto row = controller_.findEntity(code))
        fillEntity(*row);
    else
        lookUpEntity();
}

void GenerationForm::lookUpDestination() {
    const std::string entity = trim(ss(generation_->entityEdit->text()));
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
    if (auto row = controller_.findDestination(ss(generation_->entityEdit->text()), code))
        generation_->destinationNameLabel->setText(qs(row->desti));
    else
        lookUpDestination();
}

void GenerationForm::chooseFolder() {
    if (auto folder = dialogs_.chooseFolder(this, generation_->outputFolderEdit->text()))
        generation_->outputFolderEdit->setText(withSeparator(*folder));
}

void GenerationForm::focusField(FormField field) {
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
    if (runner_.isRunning() || GenerationRunner::anyRunning())
        return;
    focusTarget_ = nullptr;
    pages_->setCurrentIndex(PageGeneration);
    listingButton_->setEnabled(false);
    sigfis::GenerationStart start = sigfis::prepareGeneration(
        settings(), {generation_->withoutBidNumberCheck->isChecked(), selectedFiles()},
        controller_.session());
    const sigfis::GenerationCheck& check = start.check;
    if (!check.passed()) {
        dialogs_.show(*check.failure);
        focusField(check.field);
        if (check.field == FormField::OutputFolder)
            chooseFolder();
        return;
    }
    generation_->entityNameLabel->setText(qs(check.entityName));
    generation_->destinationNameLabel->setText(qs(check.destinationName));
    // Only settings that passed the checks are remembered.
    controller_.saveSettings(settings());

    filesModel_.clear();
    errorModel_.clear();
    errorLog_->errorDetail->clear();
    generation_->errorCountLabel->clear();
    generation_->statusLabel->clear();
    lastOutcome_.reset();
    GenerationJob job{controller_.session().ini(), std::move(start.request)};
    if (!runner_.start(std::move(job)))
        return;
    setRunning(true);
    emit runStarted();
}

void GenerationForm::setRunning(bool running) {
    generation_->inputs->setEnabled(!running);
    pages_->widget(PageFiles)->setEnabled(!running);
    generateButton_->setEnabled(!running);
    closeButton_->setText(running ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
    errorLog_->printButton->setEnabled(!running);
    if (running) {
        pages_->setTabVisible(PageErrors, false);
    } else {
        generation_->waitingLabel->clear();
        generation_->fileProgress->setValue(0);
        generation_->overallProgress->setValue(0);
    }
}

void GenerationForm::stopOrClose() {
    if (runner_.isRunning()) {
        runner_.cancel();
        generation_->waitingLabel->setText(QStringLiteral("Cancelando..."));
        return;
    }
    if (onCloseRequested)
        onCloseRequested();
    else
        close();
}

void GenerationForm::connectRunner() {
    connect(&runner_, &GenerationRunner::statusChanged, this,
            [this](const QString& title) { generation_->statusLabel->setText(title); });
    connect(&runner_, &GenerationRunner::progressChanged, this, [this](const sigfis::Progress& p) {
        generation_->overallProgress->setMaximum(p.overallMaximum);
        generation_->overallProgress->setValue(std::min(p.overall, p.overallMaximum));
        // A large query streams without a known row count: the bar then only shows activity.
        if (p.partMaximum == sigfis::Progress::kUnknownRows) {
            generation_->fileProgress->setRange(0, 0);
            return;
        }
        generation_->fileProgress->setRange(0, std::max(p.partMaximum, 1));
        generation_->fileProgress->setValue(std::min(p.part, std::max(p.partMaximum, 1)));
    });
    connect(&runner_, &GenerationRunner::fileAdded, this,
            [this](std::size_t i, const sigfis::FileEntry& e) {
                filesModel_.add(i, e);
                generation_->generatedFilesView->scrollTo(
                    filesModel_.index(static_cast<int>(i), 0));
            });
    connect(&runner_, &GenerationRunner::fileUpdated, this,
            [this](std::size_t i, const sigfis::FileEntry& e) { filesModel_.update(i, e); });
    connect(&runner_, &GenerationRunner::fileRemoved, this,
            [this](std::size_t i) { filesModel_.remove(i); });
    connect(&runner_, &GenerationRunner::sqlEchoed, this,
            [this](const QString& text) { sql_->sqlText->appendPlainText(text); });
    connect(&runner_, &GenerationRunner::errorLogged, this,
            [this](const sigfis::ErrorRow& row, int count) {
                errorModel_.addRow(row);
                generation_->errorCountLabel->setText(
                    qs(sigfis::WriterContext::errorCountLabel(count)));
            });
    connect(&runner_, &GenerationRunner::monthStarted, this, [this](int, const QString& waiting) {
        // Each month starts afresh: its list, its log, its SQL.
        filesModel_.clear();
        errorModel_.clear();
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
    lastOutcome_ = outcome;
    setRunning(false);
    if (!outcome.months.empty()) {
        memory_.log = outcome.months.back().errors;
        memory_.monthFolder = outcome.months.back().folder;
    }
    emit runEnded();
    if (closing_)
        return;
    const bool withErrors = !outcome.months.empty() && outcome.months.back().withErrors;
    if (outcome.months.empty() && outcome.end == sigfis::RunEnd::StoppedByLock) {
        // Nothing was generated: say so rather than report the previous run's result.
        dialogs_.show({"Atenção", sigfis::lockStoppedText(outcome.lockStoppedAt, "\r"),
                       MessageIcon::Warning});
        return;
    }
    if (outcome.end == sigfis::RunEnd::Cancelled)
        dialogs_.show({"Atenção", sigfis::kCancelledText, MessageIcon::Information});
    if (withErrors) {
        if (outcome.end != sigfis::RunEnd::Cancelled)
            dialogs_.show({"Atenção", sigfis::kErrorsInFormText, MessageIcon::Warning});
        showErrorPage(outcome.months.back().errors);
        listingButton_->setEnabled(false);
        return;
    }
    errorModel_.clear();
    pages_->setCurrentIndex(PageGeneration);
    pages_->setTabVisible(PageErrors, false);
    if (outcome.end == sigfis::RunEnd::Cancelled)
        return;
    dialogs_.show({"Atenção", sigfis::successText(ss(generation_->outputFolderEdit->text()), "\r"),
                   MessageIcon::Information});
    listingButton_->setEnabled(true);
}

void GenerationForm::runFailed(std::exception_ptr error) {
    setRunning(false);
    emit runEnded();
    if (closing_)
        return;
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

void GenerationForm::showErrorPage(const std::vector<sigfis::ErrorRow>& rows) {
    errorModel_.setRows(rows);
    rebuildFileFilter(rows);
    pages_->setTabVisible(PageErrors, true);
    pages_->setCurrentIndex(PageErrors);
    errorLog_->printButton->setEnabled(true);
}

void GenerationForm::rebuildFileFilter(const std::vector<sigfis::ErrorRow>& rows) {
    const QSignalBlocker block(errorLog_->fileFilter);
    errorLog_->fileFilter->clear();
    errorLog_->fileFilter->addItem(QStringLiteral("TODOS"));
    QStringList seen;
    for (const auto& row : rows) {
        const QString file = qs(row.tipo);
        if (!seen.contains(file)) {
            seen.push_back(file);
            errorLog_->fileFilter->addItem(file);
        }
    }
    errorLog_->fileFilter->setCurrentIndex(0);
    errorModel_.setFileFilter("TODOS");
}

void GenerationForm::filterChanged() {
    switch (errorLog_->severityFilter->currentIndex()) {
    case 0:
        errorModel_.setStatusFilter(StatusFilter::Errors);
        break;
    case 1:
        errorModel_.setStatusFilter(StatusFilter::Warnings);
        break;
    default:
        errorModel_.setStatusFilter(StatusFilter::All);
        break;
    }
    errorModel_.setFileFilter(ss(errorLog_->fileFilter->currentText()));
}

void GenerationForm::cellClicked(const QModelIndex& index) {
    errorLog_->errorDetail->setPlainText(errorModel_.fullText(index));
}

void GenerationForm::printErrors() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const auto header = report::readMunicipalityHeader(controller_.session().connection());
    previewErrorReport(this, header, controller_.fiscalYear(), errorModel_.visibleRows());
}

// --- the generated files -------------------------------------------------------------------

void GenerationForm::showFileListing() {
    const QString listing = qs(GenerationFormController::listingText(memory_.monthFolder));
    if (onShowListing) {
        onShowListing(listing);
        return;
    }
    FileListingWindow window(
        listing,
        [this, text = ss(listing)](QWidget* parent) {
            const auto header = report::readMunicipalityHeader(controller_.session().connection());
            previewFileListing(parent, header, text);
        },
        this);
    window.exec();
}

void GenerationForm::openEntry(int row) {
    // Opening a file in the editor never reports a failure.
    try {
        if (row < 0 || row >= filesModel_.rowCount())
            return;
        const auto& entry = filesModel_.entries()[static_cast<std::size_t>(row)];
        if (entry.state == sigfis::FileState::Empty)
            return;
        const auto file = GenerationFormController::entryFile(
            ss(generation_->outputFolderEdit->text()), ss(generation_->monthList->currentText()),
            entry.file);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            return;
        const std::string editor = controller_.editorPath();
        if (trim(editor).empty()) {
            dialogs_.show({"Atenção",
                           "Aplicativo para abrir o Arquivo ainda não foi definido.\r\rObs.: Para "
                           "Defini-lo entre no menu \"Utilitários\" e escolha a opção \r\"Caminho "
                           "do Editor de Textos\".",
                           MessageIcon::Information});
            return;
        }
        if (std::filesystem::exists(pathFromUtf8(editor), ec))
            QProcess::startDetached(qs(editor), {qs(pathToUtf8(file))});
    } catch (...) {
    }
}

} // namespace tcerj::gui
