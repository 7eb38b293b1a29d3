// "Gerar Arquivos para o SIGFIS": the responsible person, month, destination, entity,
// units and options; the choice of files; the run with its progress and the list of
// generated files; the error log with its filters and print; the SQL page of developer
// mode. The run goes on a worker thread (GenerationRunner); the form only shows it.
#pragma once

#include "gui/generation/error_log_model.h"
#include "gui/generation/generated_files_model.h"
#include "gui/generation/generation_form_controller.h"
#include "gui/generation/generation_memory.h"
#include "gui/generation/generation_runner.h"
#include "sigfis/generation_checks.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

class QLabel;
class QPushButton;
class QTabWidget;

namespace Ui {
class GenerationPage;
class ErrorLogPage;
class FileChoicePage;
class SqlPage;
} // namespace Ui

namespace tcerj::gui {

class DesktopDialogs;
class GridTitleSort;

class GenerationForm : public QWidget {
    Q_OBJECT
public:
    enum Page { PageGeneration, PageErrors, PageFiles, PageSql };

    GenerationForm(Session& session, DesktopDialogs& dialogs, GenerationMemory& memory,
                   bool developerFlag, QWidget* parent = nullptr);
    ~GenerationForm() override;

    // --- what the buttons do, callable by tests -----------------------------------------
    void generate();          // "Gerar Arquivos"
    void stopOrClose();       // "Fechar" / "Cancelar"
    void markAll();           // "Marcar/Desmarcar Todos."
    void lookUpEntity();      // the entity lookup button
    void entityCodeLeft();    // leaving the entity code
    void lookUpDestination(); // the destination lookup button
    void destinationCodeLeft();
    void chooseFolder();
    void printErrors();      // "Imprimir"
    void showFileListing();  // "Lista de Arquivos Gerados"
    void openEntry(int row); // double-click on the list of generated files
    void filterChanged();
    void showErrors();       // "Visualizar Erros"
    void exportErrors();     // "Exportar CSV"
    void openOutputFolder(); // "Abrir Pasta"

    bool isRunning() const { return runner_.isRunning(); }
    void waitForRun() { runner_.waitForFinished(); }
    GenerationRunner& runner() { return runner_; }
    // The field the last failed check put the focus on.
    QWidget* focusTarget() const { return focusTarget_; }
    ErrorLogModel& errorLog() { return errorModel_; }
    GeneratedFilesModel& generatedFiles() { return filesModel_; }
    QTabWidget* pages() const { return pages_; }
    GenerationFormController& controller() { return controller_; }
    const std::optional<sigfis::RunOutcome>& lastOutcome() const { return lastOutcome_; }

    // The form's choices as the run takes them, and as the settings file keeps them.
    // The marked files that can be generated, in upper case.
    std::set<std::string> selectedFiles() const;
    sigfis::GenerationSettings settings() const;
    int month() const; // 1 to 13, 0 for none

    // Asked when the form closes itself ("Fechar").
    std::function<void()> onCloseRequested;
    // The list of generated files opened in a window of its own (the tests look at it).
    std::function<void(const QString& listing)> onShowListing;
    // Opens a folder in the system's file manager (the tests record it instead).
    std::function<void(const QString& folder)> openFolder;
    // Starts the text editor on a file (the tests record it instead).
    std::function<void(const QString& editor, const QString& file)> startEditor;
    // Shows a court file at a line with the field's columns selected (the tests record it).
    std::function<void(const std::filesystem::path& file, long long line, int firstColumn,
                       int lastColumn)>
        showFileAt;
    // Double-click on a row of the error log: its record in the court file, when it has one.
    void openErrorRecord(int row);

signals:
    void runStarted();
    void runEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* setUpGenerationPage();
    QWidget* setUpErrorPage();
    QWidget* setUpFilesPage();
    QWidget* setUpSqlPage();
    void loadForm();
    void applySettings(const sigfis::GenerationSettings& s);
    void fillEntity(const EntityRow& row);
    void focusField(sigfis::FormField field);
    void setRunning(bool running);
    void connectRunner();
    void runFinished(const sigfis::RunOutcome& outcome);
    void runFailed(std::exception_ptr error);
    void showErrorPage();
    void rebuildFilters();
    void showDetail();
    void finishProgress(const sigfis::RunOutcome& outcome);
    bool confirmStopForClosing();
    void loadLastLog();
    void saveSettingsQuietly();

    GenerationFormController controller_;
    DesktopDialogs& dialogs_;
    GenerationMemory& memory_;
    GenerationRunner runner_;
    ErrorLogModel errorModel_;
    GeneratedFilesModel filesModel_;
    std::optional<sigfis::RunOutcome> lastOutcome_;
    bool loaded_ = false;
    bool closing_ = false;
    bool validatingOnly_ = false; // the last run wrote no file
    bool inLookup_ = false;
    QWidget* focusTarget_ = nullptr;

    // The four pages, each a Designer form: the generation, the error log, the choice of
    // files and the developer's SQL.
    std::unique_ptr<Ui::GenerationPage> generation_;
    std::unique_ptr<Ui::ErrorLogPage> errorLog_;
    std::unique_ptr<Ui::FileChoicePage> fileChoice_;
    std::unique_ptr<Ui::SqlPage> sql_;
    QLabel* titleLabel_ = nullptr;
    QTabWidget* pages_ = nullptr;
    GridTitleSort* errorSort_ = nullptr;
    QPushButton* listingButton_ = nullptr;
    QPushButton* errorsButton_ = nullptr;
    QPushButton* folderButton_ = nullptr;
    int runMonth_ = 0; // the month the run is generating
    QPushButton* closeButton_ = nullptr;
    QPushButton* generateButton_ = nullptr;
};

} // namespace tcerj::gui
