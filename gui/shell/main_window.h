// The main window: the maximised frame with the command bar on the left, the header with
// the entity and the fiscal year, one child window at a time and the status bar. Showing
// it fills its texts and runs the start-up checks; a failing check closes it, which ends
// the program.
#pragma once

#include "gui/shell/desktop_session.h"

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>

class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tcerj::gui {

class CommandBar;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(DesktopSession& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    CommandBar* commandBar() const { return commands_; }
    // The child window shown in the frame, or nullptr.
    QWidget* child() const { return child_; }
    // Closes the visible child first; false when it refused to close.
    bool showChild(QWidget* child);

    // The commands, callable by tests.
    void openGeneration();     // "Gerar Arquivos"
    void openTextEditorPath(); // "Caminho do Editor de Texto"
    // The "Relacionamento" windows.
    void openChartRelationship();      // "Plano de Contas"
    void openSourceRelationship();     // "Fontes de Recursos"
    void openBudgetUnitRelationship(); // "Unidades Orçamentárias"
    void openEntityRelationship();     // "Entidades Contabeis"
    void openCourtCodeRegister();      // "Códigos do TCE"
    void openRevenueRelationship();    // "Receitas Orçamentárias"
    void openAllocationSend();         // "Acertar Envio Dotação Orçam."
    void openReconciliation();         // "Conciliação e Regularização"
    void openCourtItems(bool revenue); // "Consultas": "Receitas", "Despesas"
    void openResponsiblePersons();     // "Utilitários": "Responsáveis", modal
    void openAnnexes();                // "Anexos": "Impressão dos Anexos"
    void quit();                       // "Sair"
    void runStartupChecks();
    // Whether showing the window runs the start-up checks (on by default).
    void setStartupChecksOnShow(bool on) { checksOnShow_ = on; }
    bool startupFailed() const { return startupFailed_; }

    QLabel* entityLabel() const { return entity_; }
    QLabel* clientLabel() const { return client_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCommands();
    // Closes the visible child (which may refuse), then shows what `make` opens, if anything.
    void replaceChild(const std::function<QWidget*()>& make);
    void buildHeader(QVBoxLayout* layout);
    void buildStatusBar();
    void fillTexts();
    void tick();

    DesktopSession& session_;
    CommandBar* commands_ = nullptr;
    QWidget* frame_ = nullptr;
    QVBoxLayout* frameLayout_ = nullptr;
    QPointer<QWidget> child_;
    QLabel* entity_ = nullptr;
    QLabel* year1_ = nullptr;
    QLabel* year2_ = nullptr;
    QLabel* scrolling_ = nullptr;
    QLabel* fiscalYear_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* client_ = nullptr;
    QTimer* clock_ = nullptr;
    QString scrollText_;
    int scrollOffset_ = 0;
    bool checksOnShow_ = true;
    bool startupFailed_ = false;
};

} // namespace tcerj::gui
