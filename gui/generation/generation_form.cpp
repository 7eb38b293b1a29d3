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

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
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

constexpr const char* kLogErrorsMessage =
    "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!";

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    label->setFont(font);
    return label;
}

QString withSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QLatin1Char('\\')))
        folder += QChar::fromLatin1(static_cast<char>(std::filesystem::path::preferred_separator));
    return folder;
}

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QToolButton* lookupButton(const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return button;
}

} // namespace

GenerationForm::GenerationForm(Session& session, DesktopDialogs& dialogs, GenerationMemory& memory,
                               bool developerFlag, QWidget* parent)
    : QWidget(parent), controller_(session, developerFlag), dialogs_(dialogs), memory_(memory),
      runner_(dialogs) {
    setObjectName(QStringLiteral("TfrmGeraArquivoTXT"));
    setWindowTitle(QStringLiteral("Gerar Arquivos para o SIGFIS"));
    build();
    connectRunner();
}

GenerationForm::~GenerationForm() = default;

// --- building ----------------------------------------------------------------------------

void GenerationForm::build() {
    title_ = heading(QStringLiteral("S I G F I S  -  "), this);
    title_->setObjectName(QStringLiteral("lblTitulo"));
    auto* subtitle = new QLabel(QStringLiteral("Layout Arquivos Versão SIGFIS 2013 v3  "), this);
    subtitle->setObjectName(QStringLiteral("lblSubTitulo"));
    auto* titleBar = new QWidget(this);
    titleBar->setAutoFillBackground(true);
    QPalette titlePalette = titleBar->palette();
    titlePalette.setColor(QPalette::Window, QColor(32, 64, 112));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    titleBar->setPalette(titlePalette);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->addWidget(title_);
    titleRow->addStretch();
    titleRow->addWidget(subtitle);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    pages_->addTab(buildGenerationPage(), QStringLiteral("Geração de Arquivos"));
    pages_->addTab(buildErrorPage(), QStringLiteral("Log de Erros"));
    pages_->addTab(buildFilesPage(), QStringLiteral("Escolha os TXTs"));
    pages_->addTab(buildSqlPage(), QStringLiteral("SQL dos Arquivos"));

    btnLista_ = new QPushButton(QStringLiteral("Lista de Arquivos Gerados"), this);
    btnLista_->setObjectName(QStringLiteral("BtnLista"));
    btnLista_->setEnabled(false);
    btnFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar_->setObjectName(QStringLiteral("BtnFechar"));
    btnGeraArq_ = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    btnGeraArq_->setObjectName(QStringLiteral("BtnGeraArq"));
    btnGeraArq_->setDefault(true);
    connect(btnLista_, &QPushButton::clicked, this, [this] { showFileListing(); });
    connect(btnFechar_, &QPushButton::clicked, this, [this] { stopOrClose(); });
    connect(btnGeraArq_, &QPushButton::clicked, this, [this] { generate(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnLista_);
    bottom->addStretch();
    bottom->addWidget(btnFechar_);
    bottom->addWidget(btnGeraArq_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleBar);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
}

QWidget* GenerationForm::buildGenerationPage() {
    auto* page = new QWidget;
    inputs_ = new QWidget(page);
    edNome_ = lineEdit("EdNome", inputs_);
    edCpf_ = lineEdit("EdCPF", inputs_);
    evDtInicio_ = lineEdit("EvDtInicio", inputs_);
    evDtInicio_->setInputMask(QStringLiteral("99/99/9999;_"));
    evDtInicio_->setText(QStringLiteral("00/00/0000"));
    cboMes_ = new QComboBox(inputs_);
    cboMes_->setObjectName(QStringLiteral("CboMes"));
    for (const auto& item : GenerationFormController::monthItems())
        cboMes_->addItem(qs(item));
    cboMes_->setCurrentIndex(-1);
    edCaminho_ = lineEdit("EdCaminho", inputs_);
    auto* btnCaminho = lookupButton("BtnCaminho", inputs_);
    btnCaminho->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    edUnidade_ = lineEdit("EdUnidade", inputs_);
    edEmpresa_ = lineEdit("EdEmpresa", inputs_);
    lblNome_ = new QLabel(inputs_);
    lblNome_->setObjectName(QStringLiteral("LblNome"));
    auto* btnEntidade = lookupButton("BtnEntidade", inputs_);
    edDestino_ = lineEdit("EdDestino", inputs_);
    labNomeDestino_ = new QLabel(inputs_);
    labNomeDestino_->setObjectName(QStringLiteral("LabNomeDestino"));
    auto* btnDestino = lookupButton("BtnDestino", inputs_);

    chRelaciona_ = new QCheckBox(QStringLiteral("Não Exportar Contas sem Relacionamento"), inputs_);
    chRelaciona_->setObjectName(QStringLiteral("ChRelaciona"));
    chLicitacao_ =
        new QCheckBox(QStringLiteral("Não Exportar Nº de Licitação nos Empenhos"), inputs_);
    chLicitacao_->setObjectName(QStringLiteral("ChLicitacao"));
    chCheio_ = new QCheckBox(QStringLiteral("Mostrar Somente os Arquivos Preenchidos"), inputs_);
    chCheio_->setObjectName(QStringLiteral("ChCheio"));
    checkFazFiltroDataDiario_ =
        new QCheckBox(QStringLiteral("Gerar somente registro do Mês (ContaCont)"), inputs_);
    checkFazFiltroDataDiario_->setObjectName(QStringLiteral("CheckFazFiltroDataDiario"));

    auto* form = new QGridLayout(inputs_);
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("Nome do Secretário Municipal Responsável:")), row,
                    0);
    form->addWidget(edNome_, row, 1, 1, 3);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("CPF: (99999999999)")), row, 0);
    form->addWidget(edCpf_, row, 1);
    form->addWidget(new QLabel(QStringLiteral("Dt Ini. Mandato:")), row, 2);
    form->addWidget(evDtInicio_, row, 3);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("Selecione a Referência")), row, 0);
    form->addWidget(cboMes_, row, 1);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("  Salvo Arquivos em:  ")), row, 0);
    form->addWidget(edCaminho_, row, 1, 1, 2);
    form->addWidget(btnCaminho, row, 3, Qt::AlignLeft);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("  Unidade Gestora:  ")), row, 0);
    form->addWidget(edUnidade_, row, 1);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("  Entidade Contábil:  ")), row, 0);
    form->addWidget(edEmpresa_, row, 1);
    form->addWidget(btnEntidade, row, 2, Qt::AlignLeft);
    form->addWidget(lblNome_, row, 3);
    ++row;
    form->addWidget(new QLabel(QStringLiteral("  Unidade Destino:  ")), row, 0);
    form->addWidget(edDestino_, row, 1);
    form->addWidget(btnDestino, row, 2, Qt::AlignLeft);
    form->addWidget(labNomeDestino_, row, 3);
    ++row;
    auto* options = new QGroupBox(inputs_);
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(chRelaciona_, 0, 0);
    optionsLayout->addWidget(chLicitacao_, 0, 1);
    optionsLayout->addWidget(chCheio_, 1, 0);
    optionsLayout->addWidget(checkFazFiltroDataDiario_, 1, 1);
    form->addWidget(options, row, 0, 1, 4);
    form->setColumnStretch(3, 1);

    connect(btnCaminho, &QToolButton::clicked, this, [this] { chooseFolder(); });
    connect(btnEntidade, &QToolButton::clicked, this, [this] { lookUpEntity(); });
    connect(btnDestino, &QToolButton::clicked, this, [this] { lookUpDestination(); });
    connect(edEmpresa_, &QLineEdit::editingFinished, this, [this] { entityCodeLeft(); });
    connect(edDestino_, &QLineEdit::editingFinished, this, [this] { destinationCodeLeft(); });
    for (QWidget* field : std::initializer_list<QWidget*>{
             edNome_, edCpf_, evDtInicio_, cboMes_, edCaminho_, edUnidade_, edEmpresa_, edDestino_})
        field->installEventFilter(this);

    lblStatus_ = new QLabel(page);
    lblStatus_->setObjectName(QStringLiteral("LblStatus"));
    lblAguarde_ = new QLabel(page);
    lblAguarde_->setObjectName(QStringLiteral("LblAguarde"));
    QFont waitFont = lblAguarde_->font();
    waitFont.setBold(true);
    lblAguarde_->setFont(waitFont);
    lblErros_ = new QLabel(page);
    lblErros_->setObjectName(QStringLiteral("LblErros"));
    lblErros_->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;"));
    gPartes_ = new QProgressBar(page);
    gPartes_->setObjectName(QStringLiteral("GPartes"));
    gPartes_->setValue(0);
    gTodos_ = new QProgressBar(page);
    gTodos_->setObjectName(QStringLiteral("GTodos"));
    gTodos_->setMaximum(130);
    gTodos_->setValue(0);

    auto* legend = new QHBoxLayout;
    for (int s = 0; s < kFileStateCount; ++s) {
        auto* icon = new QLabel(page);
        icon->setPixmap(fileStateIcon(s).pixmap(16, 16));
        legend->addWidget(icon);
        legend->addWidget(new QLabel(fileStateText(s), page));
        legend->addSpacing(12);
    }
    legend->addStretch();
    legend->addWidget(lblErros_);

    listaArquivos_ = new QTableView(page);
    listaArquivos_->setObjectName(QStringLiteral("ListView1"));
    listaArquivos_->setModel(&filesModel_);
    listaArquivos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listaArquivos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaArquivos_->verticalHeader()->hide();
    listaArquivos_->horizontalHeader()->setStretchLastSection(true);
    listaArquivos_->setColumnWidth(0, 160);
    listaArquivos_->setColumnWidth(1, 360);
    connect(listaArquivos_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openEntry(index.row()); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Gerador de Arquivos TXT"), page));
    layout->addWidget(inputs_);
    layout->addWidget(lblAguarde_);
    layout->addWidget(lblStatus_);
    layout->addWidget(gPartes_);
    layout->addWidget(gTodos_);
    layout->addLayout(legend);
    layout->addWidget(listaArquivos_, 1);
    return page;
}

QWidget* GenerationForm::buildErrorPage() {
    auto* page = new QWidget;
    cboFiltro_ = new QComboBox(page);
    cboFiltro_->setObjectName(QStringLiteral("CboFiltro"));
    cboFiltro_->addItems({QStringLiteral("Erros"), QStringLiteral("Advertências"),
                          QStringLiteral("Erros e Advertências"), QString()});
    cboFiltro_->setCurrentIndex(2);
    cboArquivos_ = new QComboBox(page);
    cboArquivos_->setObjectName(QStringLiteral("CboArquivos"));
    cboArquivos_->addItem(QStringLiteral("TODOS"));
    cboArquivos_->setMinimumWidth(200);
    btnImprimir_ = new QPushButton(QStringLiteral("Imprimir"), page);
    btnImprimir_->setObjectName(QStringLiteral("BtnImprimir"));
    gridErros_ = new QTableView(page);
    gridErros_->setObjectName(QStringLiteral("DBGridErros"));
    gridErros_->setModel(&errorModel_);
    gridErros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridErros_->verticalHeader()->hide();
    gridErros_->setColumnWidth(ErrorLogModel::Icon, 28);
    gridErros_->setColumnWidth(ErrorLogModel::Seq, 50);
    gridErros_->setColumnWidth(ErrorLogModel::Tipo, 140);
    gridErros_->setColumnWidth(ErrorLogModel::Chave, 120);
    gridErros_->setColumnWidth(ErrorLogModel::Erro, 360);
    gridErros_->horizontalHeader()->setStretchLastSection(true);
    gridSort_ = new GridTitleSort(gridErros_);
    memoErro_ = new QPlainTextEdit(page);
    memoErro_->setObjectName(QStringLiteral("MemoErro"));
    memoErro_->setReadOnly(true);
    memoErro_->setMaximumHeight(110);

    connect(cboFiltro_, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(cboArquivos_, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    connect(btnImprimir_, &QPushButton::clicked, this, [this] { printErrors(); });
    connect(gridErros_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { cellClicked(index); });
    connect(gridErros_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { cellClicked(index); });

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filtrar por: "), page));
    filters->addWidget(cboFiltro_);
    filters->addSpacing(20);
    filters->addWidget(new QLabel(QStringLiteral("Arquivos:"), page));
    filters->addWidget(cboArquivos_);
    filters->addStretch();
    filters->addWidget(btnImprimir_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addWidget(gridErros_, 1);
    layout->addWidget(memoErro_);
    return page;
}

QWidget* GenerationForm::buildFilesPage() {
    auto* page = new QWidget;
    checkBoxTxt_ = new QListWidget(page);
    checkBoxTxt_->setObjectName(QStringLiteral("CheckBoxTXT"));
    // Four columns: the items run down and wrap into the next column.
    checkBoxTxt_->setFlow(QListView::TopToBottom);
    checkBoxTxt_->setWrapping(true);
    checkBoxTxt_->setResizeMode(QListView::Adjust);
    checkBoxTxt_->setUniformItemSizes(true);
    checkBoxTxt_->viewport()->installEventFilter(this);
    for (const auto& file : GenerationFormController::fileItems()) {
        auto* item = new QListWidgetItem(qs(file.text), checkBoxTxt_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        if (!file.fixedOff && !file.available)
            item->setToolTip(QStringLiteral("Ainda não disponível nesta versão do programa."));
        item->setSizeHint(QSize(240, 22));
    }
    chTodos_ = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."), page);
    chTodos_->setObjectName(QStringLiteral("ChTodos"));
    chTodos_->setChecked(true);
    connect(chTodos_, &QCheckBox::clicked, this, [this] { markAll(); });
    auto* note = new QLabel(QStringLiteral("  Mesmo marcando todos os TXTs o sistema só irá gerar "
                                           "os que forem referentes ao Tipo de Arquivo escolhido."),
                            page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Escolha de Arquivos TXT a serem gerados."), page));
    layout->addWidget(checkBoxTxt_, 1);
    layout->addWidget(chTodos_);
    layout->addWidget(note);
    return page;
}

QWidget* GenerationForm::buildSqlPage() {
    auto* page = new QWidget;
    memoSql_ = new QPlainTextEdit(page);
    memoSql_->setObjectName(QStringLiteral("MemoSQL"));
    memoSql_->setReadOnly(true);
    memoSql_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoSql_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(memoSql_);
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
    title_->setText(QStringLiteral("S I G F I S  -  ") + qs(controller_.fiscalYear()));
    applySettings(controller_.loadSettings(settings()));
    markAll();
    if (controller_.developerMode()) {
#ifdef _WIN32
        edCaminho_->setText(QStringLiteral("C:\\TCE_RJ\\"));
#endif
        pages_->setTabVisible(PageSql, true);
    }
    // The log of the last run outlives the form.
    errorModel_.setRows(memory_.log);
    rebuildFileFilter(memory_.log);
}

void GenerationForm::applySettings(const sigfis::GenerationSettings& s) {
    edNome_->setText(qs(s.nome));
    edCpf_->setText(qs(s.cpf));
    evDtInicio_->setText(s.data.empty() ? QStringLiteral("00/00/0000") : qs(s.data));
    edCaminho_->setText(qs(s.caminho));
    edUnidade_->setText(qs(s.unidade));
    edEmpresa_->setText(qs(s.codEnt));
    lblNome_->setText(qs(s.nomeEnt));
    edDestino_->setText(qs(s.codDestino));
    labNomeDestino_->setText(qs(s.nomeDestino));
    {
        const QSignalBlocker block(cboMes_);
        cboMes_->setCurrentIndex(s.comboMes >= 0 && s.comboMes <= 12 ? s.comboMes : -1);
    }
    chCheio_->setChecked(s.cheio);
    chRelaciona_->setChecked(s.relaciona);
    checkFazFiltroDataDiario_->setChecked(s.contaContMes);
}

sigfis::GenerationSettings GenerationForm::settings() const {
    sigfis::GenerationSettings s;
    s.nome = ss(edNome_->text());
    s.cpf = ss(edCpf_->text());
    // The date field starts at 00/00/0000, which is no date at all.
    const std::string date = ss(evDtInicio_->text());
    const std::string digits = digitsOnly(date);
    s.data = digits.find_first_not_of('0') == std::string::npos ? std::string() : date;
    s.caminho = ss(edCaminho_->text());
    s.unidade = ss(edUnidade_->text());
    s.codEnt = ss(edEmpresa_->text());
    s.nomeEnt = ss(lblNome_->text());
    s.codDestino = ss(edDestino_->text());
    s.nomeDestino = ss(labNomeDestino_->text());
    s.comboMes = cboMes_->currentIndex();
    s.cheio = chCheio_->isChecked();
    s.relaciona = chRelaciona_->isChecked();
    s.contaContMes = checkFazFiltroDataDiario_->isChecked();
    return s;
}

int GenerationForm::month() const {
    const int index = cboMes_->currentIndex();
    return index >= 0 && index <= 12 ? index + 1 : 0;
}

sigfis::FiltrosTela GenerationForm::filtros() const {
    sigfis::FiltrosTela f;
    f.Empresa = trim(ss(edEmpresa_->text()));
    f.CboMes = ss(cboMes_->currentText());
    f.EdCaminho = pathFromUtf8(ss(edCaminho_->text()));
    f.EdNome = ss(edNome_->text());
    f.EdCPF = ss(edCpf_->text());
    f.EdUnidade = ss(edUnidade_->text());
    f.EdDestino = trim(ss(edDestino_->text()));
    f.LblNome = ss(lblNome_->text());
    f.EvDtInicio = settings().data;
    f.ChRelaciona = chRelaciona_->isChecked();
    f.ChLicitacao = chLicitacao_->isChecked();
    f.ChCheio = chCheio_->isChecked();
    f.CheckFazFiltroDataDiario = checkFazFiltroDataDiario_->isChecked();
    f.ChCNPJ = false;
    std::vector<std::string> marked;
    const auto& items = GenerationFormController::fileItems();
    for (int i = 0; i < checkBoxTxt_->count(); ++i) {
        const auto* item = checkBoxTxt_->item(i);
        if (item->checkState() == Qt::Checked && items[static_cast<std::size_t>(i)].available)
            marked.push_back(items[static_cast<std::size_t>(i)].text);
    }
    f.selectedFiles = GenerationFormController::selection(marked);
    return f;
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
    if (event->type() == QEvent::Resize && watched == checkBoxTxt_->viewport()) {
        // Always four columns of sixteen items.
        const QSize size = checkBoxTxt_->viewport()->size();
        checkBoxTxt_->setGridSize(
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
    const bool mark = chTodos_->isChecked();
    const auto& items = GenerationFormController::fileItems();
    for (int i = 0; i < checkBoxTxt_->count(); ++i) {
        auto* item = checkBoxTxt_->item(i);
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
    edEmpresa_->setText(qs(row.empresa));
    lblNome_->setText(qs(row.nome));
    if (!trim(row.nomeAutorid).empty())
        edNome_->setText(qs(row.nomeAutorid));
    if (!trim(row.cpfAutorid).empty())
        edCpf_->setText(qs(digitsOnly(row.cpfAutorid)));
    if (!row.codaudesp.empty())
        edUnidade_->setText(qs(row.codaudesp));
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
    edEmpresa_->setFocus();
}

void GenerationForm::entityCodeLeft() {
    if (inLookup_)
        return;
    edDestino_->clear();
    labNomeDestino_->clear();
    const std::string code = trim(ss(edEmpresa_->text()));
    if (code.empty()) {
        lblNome_->clear();
        return;
    }
    if (auto row = controller_.findEntity(code))
        fillEntity(*row);
    else
        lookUpEntity();
}

void GenerationForm::lookUpDestination() {
    const std::string entity = trim(ss(edEmpresa_->text()));
    if (entity.empty()) {
        dialogs_.show({"Atenção", "Escolha uma Entidade Contábil!", MessageIcon::Information});
        edEmpresa_->setFocus();
        focusTarget_ = edEmpresa_;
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
        edDestino_->setText(qs(row->cod));
        labNomeDestino_->setText(qs(row->desti));
    }
}

void GenerationForm::destinationCodeLeft() {
    if (inLookup_)
        return;
    const std::string code = trim(ss(edDestino_->text()));
    if (code.empty()) {
        labNomeDestino_->clear();
        return;
    }
    if (auto row = controller_.findDestination(ss(edEmpresa_->text()), code))
        labNomeDestino_->setText(qs(row->desti));
    else
        lookUpDestination();
}

void GenerationForm::chooseFolder() {
    if (auto folder = dialogs_.chooseFolder(this, edCaminho_->text()))
        edCaminho_->setText(withSeparator(*folder));
}

void GenerationForm::focusField(FormField field) {
    QWidget* target = nullptr;
    switch (field) {
    case FormField::CboMes:
        target = cboMes_;
        break;
    case FormField::EdNome:
        target = edNome_;
        break;
    case FormField::EdCPF:
        target = edCpf_;
        break;
    case FormField::EdCaminho:
        target = edCaminho_;
        break;
    case FormField::EdEmpresa:
        target = edEmpresa_;
        break;
    case FormField::EdDestino:
        target = edDestino_;
        break;
    case FormField::EdUnidade:
        target = edUnidade_;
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
    btnLista_->setEnabled(false);
    sigfis::FiltrosTela f = filtros();
    const int m = month();
    const sigfis::GenerationCheck check = sigfis::checkGeneration(f, m, controller_.session());
    if (!check.passed()) {
        dialogs_.show(*check.failure);
        focusField(check.field);
        if (check.field == FormField::EdCaminho)
            chooseFolder();
        return;
    }
    f.Empresa = std::to_string(check.entity);
    f.LblNome = check.entityName;
    lblNome_->setText(qs(check.entityName));
    labNomeDestino_->setText(qs(check.destinationName));
    // Only settings that passed the checks are remembered.
    controller_.saveSettings(settings());

    filesModel_.clear();
    errorModel_.clear();
    memoErro_->clear();
    lblErros_->clear();
    lblStatus_->clear();
    lastOutcome_.reset();
    GenerationRequest request{controller_.session().ini(), f, m};
    if (!runner_.start(std::move(request)))
        return;
    setRunning(true);
    emit runStarted();
}

void GenerationForm::setRunning(bool running) {
    inputs_->setEnabled(!running);
    pages_->widget(PageFiles)->setEnabled(!running);
    btnGeraArq_->setEnabled(!running);
    btnFechar_->setText(running ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
    btnImprimir_->setEnabled(!running);
    if (running) {
        pages_->setTabVisible(PageErrors, false);
    } else {
        lblAguarde_->clear();
        gPartes_->setValue(0);
        gTodos_->setValue(0);
    }
}

void GenerationForm::stopOrClose() {
    if (runner_.isRunning()) {
        runner_.cancel();
        lblAguarde_->setText(QStringLiteral("Cancelando..."));
        return;
    }
    if (onCloseRequested)
        onCloseRequested();
    else
        close();
}

void GenerationForm::connectRunner() {
    connect(&runner_, &GenerationRunner::statusChanged, this,
            [this](const QString& title) { lblStatus_->setText(title); });
    connect(&runner_, &GenerationRunner::progressChanged, this, [this](const sigfis::Progress& p) {
        gTodos_->setMaximum(p.overallMaximum);
        gTodos_->setValue(std::min(p.overall, p.overallMaximum));
        // A large query streams without a known row count: the bar then only shows activity.
        if (p.partMaximum == sigfis::Progress::kUnknownRows) {
            gPartes_->setRange(0, 0);
            return;
        }
        gPartes_->setRange(0, std::max(p.partMaximum, 1));
        gPartes_->setValue(std::min(p.part, std::max(p.partMaximum, 1)));
    });
    connect(&runner_, &GenerationRunner::fileAdded, this,
            [this](std::size_t i, const sigfis::FileEntry& e) {
                filesModel_.add(i, e);
                listaArquivos_->scrollTo(filesModel_.index(static_cast<int>(i), 0));
            });
    connect(&runner_, &GenerationRunner::fileUpdated, this,
            [this](std::size_t i, const sigfis::FileEntry& e) { filesModel_.update(i, e); });
    connect(&runner_, &GenerationRunner::fileRemoved, this,
            [this](std::size_t i) { filesModel_.remove(i); });
    connect(&runner_, &GenerationRunner::sqlEchoed, this,
            [this](const QString& text) { memoSql_->appendPlainText(text); });
    connect(&runner_, &GenerationRunner::errorLogged, this,
            [this](const sigfis::ErrorRow& row, int count) {
                errorModel_.addRow(row);
                lblErros_->setText(qs(sigfis::WriterContext::errorCountLabel(count)));
            });
    connect(&runner_, &GenerationRunner::monthStarted, this, [this](int, const QString& waiting) {
        // Each month starts afresh: its list, its log, its SQL.
        filesModel_.clear();
        errorModel_.clear();
        memoSql_->clear();
        lblErros_->clear();
        lblAguarde_->setText(waiting);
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
        dialogs_.show({"Atenção",
                       "Nenhum arquivo gerado: o Diário não está finalizado até o fim do mês " +
                           sigfis::monthItem(outcome.lockStoppedAt) +
                           ".\rFinalize o período no Sistema \"DIARIO/RAZÃO\".",
                       MessageIcon::Warning});
        return;
    }
    if (outcome.end == sigfis::RunEnd::Cancelled)
        dialogs_.show({"Atenção",
                       "Geração cancelada: o arquivo em andamento foi concluído e os seguintes "
                       "não foram gerados.",
                       MessageIcon::Information});
    if (withErrors) {
        if (outcome.end != sigfis::RunEnd::Cancelled)
            dialogs_.show({"Atenção", kLogErrorsMessage, MessageIcon::Warning});
        showErrorPage(outcome.months.back().errors);
        btnLista_->setEnabled(false);
        return;
    }
    errorModel_.clear();
    pages_->setCurrentIndex(PageGeneration);
    pages_->setTabVisible(PageErrors, false);
    if (outcome.end == sigfis::RunEnd::Cancelled)
        return;
    dialogs_.show(
        {"Atenção",
         "Operação Concluida com Sucesso!\r\rArquivos Gerados em: " + ss(edCaminho_->text()),
         MessageIcon::Information});
    btnLista_->setEnabled(true);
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
    btnImprimir_->setEnabled(true);
}

void GenerationForm::rebuildFileFilter(const std::vector<sigfis::ErrorRow>& rows) {
    const QSignalBlocker block(cboArquivos_);
    cboArquivos_->clear();
    cboArquivos_->addItem(QStringLiteral("TODOS"));
    QStringList seen;
    for (const auto& row : rows) {
        const QString file = qs(row.tipo);
        if (!seen.contains(file)) {
            seen.push_back(file);
            cboArquivos_->addItem(file);
        }
    }
    cboArquivos_->setCurrentIndex(0);
    errorModel_.setFileFilter("TODOS");
}

void GenerationForm::filterChanged() {
    switch (cboFiltro_->currentIndex()) {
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
    errorModel_.setFileFilter(ss(cboArquivos_->currentText()));
}

void GenerationForm::cellClicked(const QModelIndex& index) {
    memoErro_->setPlainText(errorModel_.fullText(index));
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
            ss(edCaminho_->text()), ss(cboMes_->currentText()), entry.file);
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
