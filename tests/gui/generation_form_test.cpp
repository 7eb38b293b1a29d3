// The generation form driven as the user drives it: its checks with their messages and
// focus, a month generated and compared with what `tcerj gerar` writes, a cancelled run,
// and the error page on a real log.
#include "common/cp1252.h"
#include "gui/generation/court_file_viewer.h"
#include "gui/generation/generation_form.h"
#include "gui_test_support.h"
#include "sigfis/frame.h"
#include "sigfis/generation_checks.h"
#include "sigfis/generation_use_case.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>

namespace tcerj::gui {
namespace {

namespace fs = std::filesystem;
using test::RecordingDialogs;
using test::TrialInstallation;

// Finds a child widget by its objectName. When the widget is absent, it records a non-fatal
// failure naming the field and returns nullptr.
template <typename T> T* field(QWidget& form, const char* name) {
    auto* w = form.findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr)
        ADD_FAILURE() << "no field " << name;
    return w;
}

// Fills the form as a user would for entity 1, month mm, into `out`.
void fill(GenerationForm& form, int month, const fs::path& out) {
    // These values make up a complete, valid form, which each check case then spoils in one field.
    field<QLineEdit>(form, "responsibleEdit")->setText(QStringLiteral("MARIA DA SILVA"));
    field<QLineEdit>(form, "cpfEdit")->setText(QStringLiteral("11144477735"));
    // The month list is zero-based, so month 3 is index 2 and month 13 is the last entry.
    field<QComboBox>(form, "monthList")->setCurrentIndex(month - 1);
    // The folder is given with a trailing "/".
    field<QLineEdit>(form, "outputFolderEdit")->setText(QString::fromStdString(out.string() + "/"));
    field<QLineEdit>(form, "entityEdit")->setText(QStringLiteral("1"));
    // The same entity and unit are passed to the command line in the run tests, so both sides
    // generate the same data.
    field<QLineEdit>(form, "managingUnitEdit")->setText(QStringLiteral("1511"));
    // The destination is cleared, so nothing typed earlier on a reused form carries over.
    field<QLineEdit>(form, "destinationEdit")->clear();
}

// Each argument is wrapped in single quotes and all output is discarded. The result is the
// process's exit status, or -1 when it did not exit normally.
int runCli(const std::vector<std::string>& args) {
    std::string command = TCERJ_CLI_PATH;
    for (const auto& a : args)
        command += " '" + a + "'";
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- the checks ---------------------------------------------------------------------------

class GenerationChecks : public testing::Test {
protected:
    // One empty installation serves the whole suite. Each test opens its own session on it.
    static void SetUpTestSuite() { install_ = new TrialInstallation(demo::Scale::Vazia); }
    static void TearDownTestSuite() {
        delete install_;
        install_ = nullptr;
    }
    // Each test starts from a shown form filled for March with a valid existing output folder.
    void SetUp() override {
        tdm_ = install_->open();
        out_ = install_->folder() / "saida";
        fs::create_directories(out_);
        // The last argument false hides the SQL page (compare the developer form in
        // SettingsAreSaved...).
        form_ = std::make_unique<GenerationForm>(*tdm_, dialogs_, memory_, false);
        form_->show();
        fill(*form_, 3, out_);
    }
    // The form is built on *tdm_, so it is destroyed first.
    void TearDown() override {
        form_.reset();
        tdm_.reset();
    }

    static TrialInstallation* install_;
    std::unique_ptr<Session> tdm_;
    fs::path out_;
    // Records messages, folder and entity requests, and supplies scripted answers, so no real
    // dialog opens.
    RecordingDialogs dialogs_;
    // Shared by every form the test builds, which is how settings and the log pass from one form
    // to the next.
    GenerationMemory memory_;
    std::unique_ptr<GenerationForm> form_;
};

TrialInstallation* GenerationChecks::install_ = nullptr;

struct CheckCase {
    const char* what;
    // Breaks exactly one field of an otherwise valid form.
    std::function<void(GenerationForm&)> spoil;
    std::string message;
    const char* focused; // nullptr: no field
};

// Each case must stop generation with exactly one "Atenção" message and move focus to the field at
// fault.
TEST_F(GenerationChecks, EachFailingCheckShowsItsMessageAndFocusesItsField) {
    const std::vector<CheckCase> cases = {
        {"no month",
         [](GenerationForm& f) { field<QComboBox>(f, "monthList")->setCurrentIndex(-1); },
         "Escolha o Mês de Referência!", "monthList"},
        {"no name",
         [](GenerationForm& f) { field<QLineEdit>(f, "responsibleEdit")->setText("  "); },
         "O Campo Nome do Responsável não pode Ficar em Branco!", "responsibleEdit"},
        {"no CPF", [](GenerationForm& f) { field<QLineEdit>(f, "cpfEdit")->clear(); },
         "O Campo CPF do Responsável não pode Ficar em Branco!", "cpfEdit"},
        {"no folder",
         [](GenerationForm& f) { field<QLineEdit>(f, "outputFolderEdit")->setText(" "); },
         "Informe o caminho onde os arquivos seräo gerados!", "outputFolderEdit"},
        {"missing folder",
         [](GenerationForm& f) {
             field<QLineEdit>(f, "outputFolderEdit")->setText("/nao/existe/");
         },
         "Local onde o Arquivo será gerado Inexistente!", "outputFolderEdit"},
        {"no entity", [](GenerationForm& f) { field<QLineEdit>(f, "entityEdit")->clear(); },
         "Escolha uma Entidade Contábil!", "entityEdit"},
        {"no managing unit",
         [](GenerationForm& f) { field<QLineEdit>(f, "managingUnitEdit")->clear(); },
         sigfis::managingUnitWarning(), "managingUnitEdit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilling undoes the previous case's spoil, so only one field is wrong at a time.
        fill(*form_, 3, out_);
        c.spoil(*form_);
        dialogs_.shown.clear();
        // Both the messages and the chooser count are reset per case, so only this case's requests
        // are counted.
        const int folderRequests = dialogs_.folderRequests;
        form_->generate();
        // A failed check must not start the worker.
        EXPECT_FALSE(form_->isRunning());
        ASSERT_EQ(dialogs_.shown.size(), 1u);
        EXPECT_EQ(dialogs_.shown[0].text, c.message);
        EXPECT_EQ(dialogs_.shown[0].title, "Atenção");
        ASSERT_NE(form_->focusTarget(), nullptr);
        EXPECT_EQ(form_->focusTarget()->objectName().toStdString(), c.focused);
        // A folder problem opens the folder chooser.
        EXPECT_EQ(dialogs_.folderRequests - folderRequests,
                  std::string(c.focused) == "outputFolderEdit" ? 1 : 0);
    }
}

// The parameter table is moved aside and put back right after generate, before any assertion can
// end the test early.
TEST_F(GenerationChecks, MissingParameterFileIsReported) {
    const fs::path table = tdm_->definitionsFolder() / "ESP_DESPESA_RJ_2013.XML";
    const fs::path aside = table.string() + ".fora";
    fs::rename(table, aside);
    form_->generate();
    fs::rename(aside, table);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text,
              "Não Foi Localizado o Arquivo de Parâmetros \"ESPECIFICAÇÃO DA DESPESA\"!\rFaça "
              "uma Atualização do Módulo \"Arquivos Auxiliares - Tabdef\", antes de Continuar!");
    EXPECT_FALSE(form_->isRunning());
}

// entityCodeLeft acts as leaving the entity field. A known code fills the name with no lookup. An
// unknown code opens the lookup, and the chosen row's code replaces the typed text.
TEST_F(GenerationChecks, EntityCodeFillsTheNameAndAnUnknownOneOpensTheLookup) {
    auto* empresa = field<QLineEdit>(*form_, "entityEdit");
    // The managing unit starts empty for this test.
    field<QLineEdit>(*form_, "managingUnitEdit")->clear();
    empresa->setText(QStringLiteral("1"));
    form_->entityCodeLeft();
    EXPECT_FALSE(field<QLabel>(*form_, "entityNameLabel")->text().isEmpty());
    EXPECT_EQ(dialogs_.entityLookups, 0);

    empresa->setText(QStringLiteral("4321"));
    // The empty fields give an entity without a court code.
    dialogs_.entityAnswer = EntityRow{"1", "PREFEITURA ESCOLHIDA", "", "", ""};
    form_->entityCodeLeft();
    EXPECT_EQ(dialogs_.entityLookups, 1);
    EXPECT_EQ(empresa->text(), QStringLiteral("1"));
    EXPECT_EQ(field<QLabel>(*form_, "entityNameLabel")->text(),
              QStringLiteral("PREFEITURA ESCOLHIDA"));
    // An entity without a court code warns about the managing unit.
    EXPECT_EQ(dialogs_.lastText(), sigfis::managingUnitWarning());
}

TEST_F(GenerationChecks, MarkAllNeverMarksPayrollOrWorksFiles) {
    auto* list = field<QListWidget>(*form_, "fileList");
    ASSERT_EQ(list->count(), 64);
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        if (text.endsWith(QStringLiteral("(FOLHA PAGTO)")) ||
            text.endsWith(QStringLiteral("(VETADO)"))) {
            EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked) << text.toStdString();
            EXPECT_FALSE(list->item(i)->flags() & Qt::ItemIsEnabled) << text.toStdString();
        }
    }
    EXPECT_EQ(list->findItems(QStringLiteral("ORGAO.TXT"), Qt::MatchExactly).front()->checkState(),
              Qt::Checked);
    // With "mark all" unchecked, markAll() clears every selection.
    field<QCheckBox>(*form_, "markAllCheck")->setChecked(false);
    form_->markAll();
    EXPECT_TRUE(form_->selectedFiles().empty());
}

// Closing saves the settings into memory_. A new form on the same memory_ loads them when shown,
// including the responsible name from fill.
TEST_F(GenerationChecks, SettingsAreSavedWhenTheFormClosesAndLoadedWhenShown) {
    // Index 12 is the thirteenth month entry.
    field<QComboBox>(*form_, "monthList")->setCurrentIndex(12);
    field<QCheckBox>(*form_, "filledOnlyCheck")->setChecked(true);
    form_->close();
    GenerationForm again(*tdm_, dialogs_, memory_, false);
    again.show();
    EXPECT_EQ(field<QComboBox>(again, "monthList")->currentText(),
              QStringLiteral("13 - Até o mês finalizado"));
    EXPECT_TRUE(field<QCheckBox>(again, "filledOnlyCheck")->isChecked());
    EXPECT_EQ(field<QLineEdit>(again, "responsibleEdit")->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_FALSE(again.pages()->isTabVisible(GenerationForm::PageSql));
    // The last constructor argument true shows the SQL page.
    GenerationForm developer(*tdm_, dialogs_, memory_, true);
    developer.show();
    EXPECT_TRUE(developer.pages()->isTabVisible(GenerationForm::PageSql));
}

// The listing includes only files the catalogue knows, matched regardless of case: notas.doc is
// dropped and AltOrc.TXT is found. Names are right-aligned in 20 characters (10 spaces +
// "AltOrc.TXT"), each followed by a rule of dashes.
TEST_F(GenerationChecks, ListingOfAMonthFolder) {
    const fs::path month = out_ / "MENSAL (03 - Março)";
    fs::create_directories(month);
    for (const char* name : {"Orgao.txt", "AltOrc.TXT", "notas.doc"})
        std::ofstream(month / name) << "x";
    const std::string text = GenerationFormController::listingText(month);
    // The rule line under each listed file is 98 dashes wide.
    const std::string rule(98, '-');
    const std::string expected =
        "====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  "
        "========================================\n=> Local da Geração: " +
        month.string() +
        "/\n=================================================================================="
        "================\n\n"
        "          AltOrc.TXT|09. Informes/exec. orçamentária/Alteração Orçamentária\n" +
        rule + "\n           Orgao.txt|01. Orçamento/Órgão\n" + rule + "\n";
    EXPECT_EQ(text, expected);
}

// --- runs ---------------------------------------------------------------------------------

class GenerationRuns : public testing::Test {
protected:
    // The suite uses the "Teste" trial data, whose records produce logged errors.
    static void SetUpTestSuite() { install_ = new TrialInstallation(demo::Scale::Teste); }
    static void TearDownTestSuite() {
        delete install_;
        install_ = nullptr;
    }

    static TrialInstallation* install_;
    RecordingDialogs dialogs_;
    GenerationMemory memory_;
};

TrialInstallation* GenerationRuns::install_ = nullptr;

// Reads the raw bytes, with no newline translation, so files compare exactly.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The command line and the form generate March into separate folders. Each file's name and bytes
// must then match.
TEST_F(GenerationRuns, AMonthFromTheFormMatchesTheCommandLine) {
    const fs::path cliOut = install_->folder() / "saida-cli";
    const fs::path formOut = install_->folder() / "saida-form";
    fs::create_directories(cliOut);
    fs::create_directories(formOut);
    // The command line opens the database itself: no session of ours may be open meanwhile.
    const int exitCode =
        runCli({"gerar", "--pasta-programa", install_->folder().string(), "--mes", "03",
                "--entidade", "1", "--unidade", "1511", "--saida", cliOut.string(), "--responsavel",
                "MARIA DA SILVA", "--cpf", "11144477735"});
    // Exit code 1 is accepted at this point so that a mismatch in files is reported before the
    // error check further on.
    ASSERT_TRUE(exitCode == 0 || exitCode == 1) << exitCode;

    // The session opens only after the command-line process has exited.
    auto session = install_->open();
    GenerationForm form(*session, dialogs_, memory_, false);
    form.show();
    fill(form, 3, formOut);
    form.generate();
    ASSERT_TRUE(form.isRunning()) << dialogs_.lastText();
    // Blocks until the worker ends, so lastOutcome and the models hold the finished run.
    form.waitForRun();
    ASSERT_TRUE(form.lastOutcome().has_value());

    // folderFiles gives pairs whose first is compared as the name and second as the content, in
    // the order it returns them.
    const auto expected = test::folderFiles(cliOut / "MENSAL (03 - Março)");
    const auto got = test::folderFiles(formOut / "MENSAL (03 - Março)");
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first);
        EXPECT_EQ(got[i].second, expected[i].second) << got[i].first;
    }
    // The list shows every written file.
    EXPECT_GE(form.generatedFiles().rowCount(), static_cast<int>(got.size()));

    // The trial data holds errors on purpose: the form says so and opens the log.
    ASSERT_EQ(exitCode, 1);
    // The last message shown is the one naming the errors.
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().text,
              "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
    EXPECT_TRUE(form.pages()->isTabVisible(GenerationForm::PageErrors));
    EXPECT_EQ(form.pages()->currentIndex(), GenerationForm::PageErrors);
    // Listing is disabled after a run with errors, and the cancel button has become "Fechar".
    EXPECT_FALSE(field<QPushButton>(form, "listingButton")->isEnabled());
    EXPECT_EQ(field<QPushButton>(form, "closeButton")->text(), QStringLiteral("Fechar"));

    // Filter by a file, then sort by clicking a title.
    ErrorLogModel& log = form.errorLog();
    // The unfiltered count, used below to check that each filter narrows the rows and that
    // clearing it restores them.
    const int all = log.rowCount();
    ASSERT_GT(all, 1);
    auto* files = field<QComboBox>(form, "fileFilter");
    // Item 0 means every file, so a real file must sit at an index above 0.
    EXPECT_EQ(files->itemText(0), QStringLiteral("TODOS"));
    const int espRec = files->findText(QStringLiteral("EspRec.txt"));
    ASSERT_GT(espRec, 0);
    files->setCurrentIndex(espRec);
    // Strictly fewer rows, so other files also logged errors and the filter really narrows.
    EXPECT_LT(log.rowCount(), all);
    for (const auto& row : log.visibleRows())
        EXPECT_EQ(row.tipo, "EspRec.txt");
    files->setCurrentIndex(0);
    EXPECT_EQ(log.rowCount(), all);
    auto* status = field<QComboBox>(form, "severityFilter");
    status->setCurrentIndex(1); // "Advertências": nothing writes them
    EXPECT_EQ(log.rowCount(), 0);
    status->setCurrentIndex(2);
    // In descending order, no row's key may be less than the next row's key, by the same
    // numeric-aware keyLess.
    log.sort(ErrorLogModel::Chave, Qt::DescendingOrder);
    const auto rows = log.visibleRows();
    // Keys that are numbers go by their value.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_FALSE(keyLess(rows[i - 1].id, rows[i].id)) << rows[i - 1].id << " " << rows[i].id;

    // A double-click with no text editor recorded tells how to record one.
    dialogs_.shown.clear();
    // The last listed file that is not Empty. Opening it with no editor path saved gives the
    // message; rfind(..., 0) == 0 is a prefix test.
    int written = -1;
    for (int i = 0; i < form.generatedFiles().rowCount(); ++i)
        if (form.generatedFiles().entries()[static_cast<std::size_t>(i)].state !=
            sigfis::FileState::Empty)
            written = i;
    ASSERT_GE(written, 0);
    form.openEntry(written);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text.rfind("Aplicativo para abrir o Arquivo ainda não foi", 0), 0u);

    // A double-click on a row that points at its record opens the file at that line, with
    // the field's columns selected; a row with no place in a file opens nothing.
    struct Shown {
        fs::path file;
        long long line;
        int first;
        int last;
    };
    // showFileAt is replaced by a recorder, so no window opens and the requested place can be
    // checked.
    std::vector<Shown> shownAt;
    form.showFileAt = [&shownAt](const fs::path& file, long long line, int first, int last) {
        shownAt.push_back({file, line, first, last});
    };
    // located is the first row with both a line and a field. unlocated is the first row with no
    // line.
    int located = -1;
    int unlocated = -1;
    for (int i = 0; i < log.rowCount(); ++i) {
        const auto& row = log.visibleRow(i);
        if (row.linha && !row.campo.empty() && located < 0)
            located = i;
        if (!row.linha && unlocated < 0)
            unlocated = i;
    }
    ASSERT_GE(located, 0) << "the trial data logs errors of written records";
    // The trial data may have no unplaced row, so that half is checked only when one exists.
    if (unlocated >= 0) {
        form.openErrorRecord(unlocated);
        EXPECT_TRUE(shownAt.empty());
    }
    const sigfis::ErrorRow target = log.visibleRow(located);
    form.openErrorRecord(located);
    ASSERT_EQ(shownAt.size(), 1u);
    // The file is found in the run's month folder under the row's TIPO. The columns come back as
    // the "first-last" text of COLUNAS.
    EXPECT_EQ(shownAt[0].file, formOut / "MENSAL (03 - Março)" / target.tipo);
    EXPECT_EQ(shownAt[0].line, *target.linha);
    EXPECT_EQ(std::to_string(shownAt[0].first) + "-" + std::to_string(shownAt[0].last),
              target.colunas);

    CourtFileViewer viewer;
    ASSERT_TRUE(viewer.open(shownAt[0].file, shownAt[0].line, shownAt[0].first, shownAt[0].last));
    EXPECT_EQ(viewer.currentLine(), *target.linha);
    const std::string bytes = fileBytes(shownAt[0].file);
    // The start of the wanted line is found by skipping linha-1 CRLF terminators. The record is
    // taken without its own terminator.
    std::size_t at = 0;
    for (long long n = 1; n < *target.linha; ++n)
        at = bytes.find("\r\n", at) + 2;
    const std::string record = bytes.substr(at, bytes.find("\r\n", at) - at);
    // Columns are 1-based and inclusive: columns 5-8 give substr(4, 4).
    const auto first = static_cast<std::size_t>(shownAt[0].first - 1);
    const auto width = static_cast<std::size_t>(shownAt[0].last - shownAt[0].first + 1);
    // The file is CP1252, so the record's bytes are converted before comparing them with the
    // viewer's UTF-8 selection.
    EXPECT_EQ(viewer.selectedText().toStdString(), cp1252::toUtf8(record.substr(first, width)));
    // A missing file makes open fail, and the heading says so.
    EXPECT_FALSE(viewer.open(formOut / "nao-existe.txt", 1));
    EXPECT_TRUE(viewer.heading().startsWith(QStringLiteral("Arquivo não encontrado")));

    // The log outlives the form.
    EXPECT_EQ(memory_.log.size(), static_cast<std::size_t>(all));
}

// The command line writes the error log into the installation folder. It is kept, then removed, so
// the form's validate-only run must write it again with the same bytes.
TEST_F(GenerationRuns, ValidatingOnlyWritesTheSameLogAndNoFolder) {
    const fs::path cliOut = install_->folder() / "saida-validar-cli";
    const fs::path formOut = install_->folder() / "saida-validar-form";
    fs::create_directories(cliOut);
    fs::create_directories(formOut);
    const fs::path log = install_->folder() / "LOG_ERROS.XML";
    const int exitCode =
        runCli({"gerar", "--pasta-programa", install_->folder().string(), "--mes", "03",
                "--entidade", "1", "--unidade", "1511", "--saida", cliOut.string(), "--responsavel",
                "MARIA DA SILVA", "--cpf", "11144477735"});
    ASSERT_EQ(exitCode, 1);
    const std::string generatedLog = fileBytes(log);
    fs::remove(log);

    auto session = install_->open();
    GenerationForm form(*session, dialogs_, memory_, false);
    form.show();
    fill(form, 3, formOut);
    auto* validate = field<QCheckBox>(form, "validateOnlyCheck");
    EXPECT_EQ(validate->text(), QStringLiteral("Somente validar (não gravar arquivos)"));
    // Validate-only skips writing files, so the output folder must stay empty after the run.
    validate->setChecked(true);
    form.generate();
    ASSERT_TRUE(form.isRunning()) << dialogs_.lastText();
    form.waitForRun();
    ASSERT_TRUE(form.lastOutcome().has_value());

    EXPECT_TRUE(fs::is_empty(formOut));
    EXPECT_EQ(fileBytes(log), generatedLog);
    // The list shows what would have been written, as a generation lists it.
    EXPECT_EQ(form.generatedFiles().rowCount(),
              static_cast<int>(form.lastOutcome()->months.back().files.size()));
    EXPECT_GT(form.generatedFiles().rowCount(), 0);
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().text, sigfis::kValidatedWithErrorsInFormText);
    EXPECT_EQ(form.pages()->currentIndex(), GenerationForm::PageErrors);
    EXPECT_FALSE(field<QPushButton>(form, "listingButton")->isEnabled());
}

// The form is built with true, the developer variant shown with the SQL page in
// SettingsAreSaved...; its run is started and then cancelled at once.
TEST_F(GenerationRuns, CancelStopsTheRunAndOnlyOneRunAtATime) {
    const fs::path out = install_->folder() / "saida-cancelada";
    fs::create_directories(out);
    auto session = install_->open();
    GenerationForm form(*session, dialogs_, memory_, true);
    form.show();
    fill(form, 3, out);
    form.generate();
    ASSERT_TRUE(form.isRunning()) << dialogs_.lastText();
    // While running, the close button becomes "Cancelar" and generation is disabled.
    EXPECT_EQ(field<QPushButton>(form, "closeButton")->text(), QStringLiteral("Cancelar"));
    EXPECT_FALSE(field<QPushButton>(form, "generateButton")->isEnabled());

    // A second form cannot start a run meanwhile.
    GenerationForm other(*session, dialogs_, memory_, false);
    other.show();
    fill(other, 3, out);
    other.generate();
    EXPECT_FALSE(other.isRunning());

    // "Cancelar" at once: the worker hears it however far it has gone (a run that has
    // begun a file finishes that file; no later one begins).
    const auto asked = std::chrono::steady_clock::now();
    // Closing while running asks the worker to stop. The ten-second bound shows it did not finish
    // the whole month.
    form.stopOrClose();
    form.waitForRun();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10));
    ASSERT_TRUE(form.lastOutcome().has_value());
    EXPECT_EQ(form.lastOutcome()->end, sigfis::RunEnd::Cancelled);
    EXPECT_EQ(field<QPushButton>(form, "closeButton")->text(), QStringLiteral("Fechar"));
    EXPECT_TRUE(field<QPushButton>(form, "generateButton")->isEnabled());
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().text.rfind("Geração cancelada", 0), 0u);
    // No entry may be Written, since cancelling must leave no file counted as done.
    EXPECT_FALSE(GenerationRunner::anyRunning());
    for (const auto& entry : form.generatedFiles().entries())
        EXPECT_NE(entry.state, sigfis::FileState::Written) << entry.file;
    // The month is marked as cancelled, in the list and under the bars.
    EXPECT_TRUE(field<QLabel>(form, "statusLabel")
                    ->text()
                    .startsWith(QStringLiteral("Geração cancelada em 03 - Março")));
    const auto& months = form.lastOutcome()->months;
    // Cancelling may land before any file is listed, so the "(cancelado)" label is checked only
    // when the outcome has files in a cancelled last month.
    if (!months.empty() && months.back().cancelled && !months.back().files.empty()) {
        EXPECT_EQ(
            form.generatedFiles()
                .data(form.generatedFiles().index(0, GeneratedFilesModel::Mes), Qt::DisplayRole)
                .toString(),
            QStringLiteral("03 - Março (cancelado)"));
    }
}

// Month 13 runs from January to the ledger's locked month, here at least two months. openFolder is
// replaced by a recorder, so no file manager starts.
TEST_F(GenerationRuns, EveryMonthOfAnAllMonthsRunIsShown) {
    const fs::path out = install_->folder() / "saida-todos";
    fs::create_directories(out);
    auto session = install_->open();
    GenerationForm form(*session, dialogs_, memory_, false);
    std::vector<QString> opened;
    form.openFolder = [&opened](const QString& folder) { opened.push_back(folder); };
    form.show();
    fill(form, 13, out); // "13 - Até o mês finalizado": January to March, the ledger's lock
    form.generate();
    ASSERT_TRUE(form.isRunning()) << dialogs_.lastText();
    form.waitForRun();
    ASSERT_TRUE(form.lastOutcome().has_value());
    const auto& months = form.lastOutcome()->months;
    ASSERT_GE(months.size(), 2u);

    // Every month's errors and files, each with its month.
    std::size_t errors = 0;
    std::size_t files = 0;
    std::vector<int> withErrors;
    for (const auto& m : months) {
        errors += m.errors.size();
        files += m.files.size();
        if (!m.errors.empty())
            withErrors.push_back(m.month);
    }
    ASSERT_GE(withErrors.size(), 2u);
    ErrorLogModel& log = form.errorLog();
    EXPECT_EQ(log.rowCount(), static_cast<int>(errors));
    EXPECT_EQ(log.months(), withErrors);
    EXPECT_EQ(memory_.log.size(), errors);
    EXPECT_EQ(form.generatedFiles().rowCount(), static_cast<int>(files));
    // The count label must read exactly what the writer context builds for the total across all
    // months.
    EXPECT_EQ(field<QLabel>(form, "errorCountLabel")->text().toStdString(),
              sigfis::WriterContext::errorCountLabel(static_cast<int>(errors)));
    // Files are listed month by month, from the run's first month to its last.
    EXPECT_EQ(form.generatedFiles().files().front().month, months.front().month);
    EXPECT_EQ(form.generatedFiles().files().back().month, months.back().month);
    auto* grid = field<QTableView>(form, "errorTable");
    // The Mes column is shown in both grids after a run of several months.
    EXPECT_FALSE(grid->isColumnHidden(ErrorLogModel::Mes));
    EXPECT_FALSE(
        field<QTableView>(form, "generatedFilesView")->isColumnHidden(GeneratedFilesModel::Mes));

    // The month filter offers each month of the log.
    auto* monthFilter = field<QComboBox>(form, "monthFilter");
    // Entry 0 means every month, so entry 1 is the first month with errors.
    ASSERT_EQ(monthFilter->count(), static_cast<int>(withErrors.size()) + 1);
    monthFilter->setCurrentIndex(1);
    ASSERT_GT(log.rowCount(), 0);
    for (const auto& entry : log.visibleEntries())
        EXPECT_EQ(entry.month, withErrors.front());
    monthFilter->setCurrentIndex(0);

    // The message names a button that is there.
    EXPECT_EQ(dialogs_.shown.back().text, sigfis::kErrorsInFormText);
    // Renaming the button without changing the message text fails here.
    auto* errorsButton = field<QPushButton>(form, "errorsButton");
    EXPECT_NE(dialogs_.shown.back().text.find(errorsButton->text().toStdString()),
              std::string::npos);
    EXPECT_TRUE(errorsButton->isEnabled());
    // Another page is made current first, so the click's effect is observable.
    form.pages()->setCurrentIndex(GenerationForm::PageGeneration);
    errorsButton->click();
    EXPECT_EQ(form.pages()->currentIndex(), GenerationForm::PageErrors);

    // The detail pane shows the current row whole, and lets go of a row the filter hides.
    auto* detail = field<QPlainTextEdit>(form, "errorDetail");
    // Making a row current fills the detail pane. A search that hides every row must empty it.
    grid->setCurrentIndex(log.index(0, ErrorLogModel::Erro));
    EXPECT_TRUE(detail->toPlainText().contains(QString::fromStdString(log.visibleRow(0).solucao)));
    field<QLineEdit>(form, "searchEdit")->setText(QStringLiteral("texto que nenhum erro tem"));
    EXPECT_EQ(log.rowCount(), 0);
    EXPECT_TRUE(detail->toPlainText().isEmpty());
    field<QLineEdit>(form, "searchEdit")->clear();
    EXPECT_EQ(log.rowCount(), static_cast<int>(errors));

    // Double-click on a file written with errors shows that file's errors of its month.
    form.pages()->setCurrentIndex(GenerationForm::PageGeneration);
    // Opening a file painted as an error switches to the error page and filters by that file and
    // month.
    int faulty = -1;
    for (int i = 0; i < form.generatedFiles().rowCount() && faulty < 0; ++i)
        if (GeneratedFilesModel::paintedAsError(form.generatedFiles().at(i).entry))
            faulty = i;
    ASSERT_GE(faulty, 0);
    const MonthFile& listed = form.generatedFiles().at(faulty);
    form.openEntry(faulty);
    EXPECT_EQ(form.pages()->currentIndex(), GenerationForm::PageErrors);
    EXPECT_EQ(field<QComboBox>(form, "fileFilter")->currentText().toStdString(), listed.entry.file);
    ASSERT_GT(log.rowCount(), 0);
    for (const auto& entry : log.visibleEntries()) {
        EXPECT_EQ(entry.row.tipo, listed.entry.file);
        EXPECT_EQ(entry.month, listed.month);
    }
    // Both filters are cleared, so later counts cover every row.
    field<QComboBox>(form, "fileFilter")->setCurrentIndex(0);
    monthFilter->setCurrentIndex(0);

    // Double-click on a written file of an earlier month opens it from that month's folder.
    const fs::path editor = install_->folder() / "editor";
    // The editor file only has to exist. startEditor is replaced by a recorder, so nothing is
    // launched.
    std::ofstream(editor) << "#!/bin/sh\n";
    form.controller().saveEditorPath(editor.string());
    std::vector<std::pair<QString, QString>> started;
    form.startEditor = [&started](const QString& program, const QString& file) {
        started.emplace_back(program, file);
    };
    // January's file must be opened from January's own folder, not from the last month's folder.
    int january = -1;
    for (int i = 0; i < form.generatedFiles().rowCount() && january < 0; ++i) {
        const MonthFile& f = form.generatedFiles().at(i);
        if (f.month == 1 && f.entry.state == sigfis::FileState::Written)
            january = i;
    }
    ASSERT_GE(january, 0);
    form.openEntry(january);
    // The editor path is cleared right after use, before any assertion, so later tests find none
    // saved.
    form.controller().saveEditorPath("");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first.toStdString(), editor.string());
    EXPECT_EQ(
        started[0].second.toStdString(),
        (out / "MENSAL (01 - Janeiro)" / form.generatedFiles().at(january).entry.file).string());

    // "Exportar CSV" writes the visible rows where the user chose.
    const fs::path csv = out / "erros.csv";
    // The save dialog's answer decides where the CSV goes.
    dialogs_.saveAnswer = QString::fromStdString(csv.string());
    field<QPushButton>(form, "exportButton")->click();
    std::ifstream in(csv, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The exported file starts with a UTF-8 byte-order mark, which csv() itself lacks, then the
    // header.
    EXPECT_EQ(
        text.rfind("\xEF\xBB\xBFMES,SEQ,STATUS,TIPO,ID,ERRO,SOLUCAO,LINHA,CAMPO,COLUNAS\r\n", 0),
        0u);
    // With every filter cleared: one header line plus one line per error.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), errors + 1);
    EXPECT_NE(dialogs_.lastText().find(csv.string()), std::string::npos);

    // "Abrir Pasta" opens the last month's folder.
    field<QPushButton>(form, "folderButton")->click();
    // Exactly one folder request, for the last month of the run.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toStdString(), months.back().folder.string());

    // The bars say what they count and stay at the end of the run.
    auto* overall = field<QProgressBar>(form, "overallProgress");
    // After the run, both bars stay full, and the overall bar reads "N de N arquivos".
    EXPECT_EQ(overall->value(), overall->maximum());
    EXPECT_EQ(overall->text(), QStringLiteral("%1 de %1 arquivos").arg(overall->maximum()));
    auto* rows = field<QProgressBar>(form, "fileProgress");
    EXPECT_EQ(rows->value(), rows->maximum());
    EXPECT_EQ(field<QLabel>(form, "fileProgressCaption")->text(),
              QStringLiteral("Registros do arquivo:"));
    EXPECT_EQ(field<QLabel>(form, "overallProgressCaption")->text(),
              QStringLiteral("Arquivos do mês:"));
    // The status names the range from the first month.
    EXPECT_TRUE(field<QLabel>(form, "statusLabel")
                    ->text()
                    .startsWith(QStringLiteral("Geração concluída: 01 - Janeiro a ")));
}

// A log file left in the installation folder is loaded when a form opens with fresh memory. Saved
// rows carry no month, and the month filter is disabled. The file is removed so later forms in the
// suite don't load it.
TEST_F(GenerationRuns, TheLastLogIsShownWhenTheFormOpens) {
    sigfis::ErrorLog saved;
    saved.add({1, "E", "Orgao.txt", "01", "Sem órgão", "Cadastre o órgão"});
    saved.add({2, "E", "Fonte.txt", "0300", "Sem relacionamento", "Menu Relacionamento"});
    saved.save(install_->folder() / sigfis::kErrorLogFile);
    auto session = install_->open();
    GenerationMemory fresh; // the program has just started
    GenerationForm form(*session, dialogs_, fresh, false);
    form.show();
    EXPECT_TRUE(form.pages()->isTabVisible(GenerationForm::PageErrors));
    ASSERT_EQ(form.errorLog().rowCount(), 2);
    EXPECT_EQ(form.errorLog().visibleRow(1).solucao, "Menu Relacionamento");
    EXPECT_TRUE(field<QPushButton>(form, "errorsButton")->isEnabled());
    EXPECT_FALSE(field<QComboBox>(form, "monthFilter")->isEnabled());
    fs::remove(install_->folder() / sigfis::kErrorLogFile);
}

// The form in the main window's place on a 1024x768 screen: nothing wider than the screen,
// no label cut, and the list of files shows several rows.
TEST_F(GenerationChecks, FitsA1024By768Screen) {
    // The host widget takes the main window's free area.
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    layout->setContentsMargins(0, 0, 0, 0);
    // What the main window leaves it: the command bar, the header and the status bar.
    const QSize room(1024 - 242, 768 - 42 - 22);
    // The form is reparented into the host and given back at the end, so the host's destruction
    // does not delete the form that form_ still owns.
    form_->setParent(&screen);
    layout->addWidget(form_.get());
    screen.resize(room);
    screen.show();
    test::processEvents();
    EXPECT_LE(form_->minimumSizeHint().width(), room.width());
    EXPECT_LE(form_->minimumSizeHint().height(), room.height());
    // Each page, hidden ones included, is shown in turn so its labels get checked. Hidden,
    // wrapping or Ignored-width labels may be narrower than their hint by design.
    for (int page = 0; page < form_->pages()->count(); ++page) {
        form_->pages()->setTabVisible(page, true);
        form_->pages()->setCurrentIndex(page);
        test::processEvents();
        for (QLabel* label : form_->pages()->widget(page)->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap() ||
                label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
                continue;
            EXPECT_LE(label->sizeHint().width(), label->width())
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
    }
    form_->pages()->setCurrentIndex(GenerationForm::PageGeneration);
    test::processEvents();
    auto* files = field<QTableView>(*form_, "generatedFilesView");
    // At least five default-height rows must fit in the file list.
    EXPECT_GE(files->viewport()->height(), 5 * files->verticalHeader()->defaultSectionSize());
    // A long title of the file being written does not widen the form.
    field<QLabel>(*form_, "statusLabel")->setText(QString(300, QLatin1Char('X')));
    // A 300-character status must not raise the form's minimum width past 782.
    EXPECT_LE(form_->minimumSizeHint().width(), room.width());
    form_->setParent(nullptr);
}

} // namespace
} // namespace tcerj::gui
