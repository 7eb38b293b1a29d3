// "Impressão dos Anexos": the reference dates, the entity ("00 - CONSOLIDADO" or one entity),
// "Assinaturas", and the annexes of Deliberação 200/96 and 277/17 on two tabs, each row with
// its mark. A click on a row runs it (see AnnexWindowController). The main window shows it as
// its child window.
#pragma once

#include "gui/annexes/annex_window_controller.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Ui {
class AnnexWindow;
}

namespace tcerj::gui {

class DesktopDialogs;

// One deliberation's list: "MODELO" with the row's mark, and "DESCRICAO"; rows in
// alternating white and light grey.
class AnnexListModel : public QAbstractTableModel {
public:
    AnnexListModel(annexes::Deliberation list, const AnnexWindowController& controller,
                   QObject* parent = nullptr);
    // The marks may have changed.
    void refreshMarks();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    annexes::Deliberation list_;
    const AnnexWindowController& controller_;
};

class AnnexWindow : public QWidget {
public:
    // Hooks left empty get the real ones: the signature check, the reconciliation dialog and
    // the desktop's program for documents.
    AnnexWindow(Session& session, DesktopDialogs& dialogs, AnnexWindowHooks hooks = {},
                QWidget* parent = nullptr);
    ~AnnexWindow() override;

    AnnexWindowController& controller() { return *controller_; }

    QDateEdit* startDate() const;
    QDateEdit* endDate() const;
    QComboBox* entityBox() const;
    QPushButton* signaturesButton() const;
    QTabWidget* tabs() const;
    QTableView* list(annexes::Deliberation list) const;
    AnnexListModel* listModel(annexes::Deliberation list) const;

    // A click on a row of a list (-1: beside the rows), as the mouse does it.
    ClickOutcome clickRow(annexes::Deliberation list, int position);
    // "Assinaturas".
    void defineSignatures();

private:
    void fillEntities();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::AnnexWindow> ui_;
    Session& session_;
    DesktopDialogs& dialogs_;
    std::unique_ptr<AnnexWindowController> controller_;
    AnnexListModel* model200_ = nullptr;
    AnnexListModel* model277_ = nullptr;
};

} // namespace tcerj::gui
