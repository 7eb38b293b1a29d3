// "Códigos do TCE": the court's chart of accounts of the year kept by hand, a child window of
// the main window. The grid edits in place; "Inserir" adds a row, "Excluir" deletes one after
// asking and writes the file at once, "Salvar" writes the whole file. Titles sort the grid in
// memory. Closing it, or opening another window over it, with changes not saved asks first.
#pragma once

#include "relations/court_code_register.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>
#include <optional>

class QSortFilterProxyModel;
class QTableView;

namespace Ui {
class CourtCodeRegisterWindow;
}

namespace tcerj::gui {

class DesktopDialogs;

class CourtCodeRegisterRows : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CourtCodeRegisterRows(relations::CourtCodeRegister& codes, QObject* parent = nullptr);
    void reset();
    bool insertRowAt(int row);
    // "Excluir" once confirmed: the row goes and the file is written at once.
    relations::RegisterSave removeRowAndSave(std::size_t row);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    relations::CourtCodeRegister& codes_;
};

class CourtCodeRegisterWindow : public QWidget {
    Q_OBJECT
public:
    CourtCodeRegisterWindow(relations::CourtCodeRegister codes, DesktopDialogs& dialogs,
                            QWidget* parent = nullptr);
    ~CourtCodeRegisterWindow() override;

    relations::CourtCodeRegister& codes() { return codes_; }
    QTableView* grid() const;
    QString lineNumberText() const;
    // The register's row under the cursor.
    std::optional<std::size_t> currentRow() const;
    void selectRow(std::size_t row);

    // The buttons, callable by tests.
    void insertRow();
    void deleteCurrentRow();
    bool save();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showLineNumber();
    void finishEditing();

    std::unique_ptr<Ui::CourtCodeRegisterWindow> ui_;
    relations::CourtCodeRegister codes_;
    DesktopDialogs& dialogs_;
    CourtCodeRegisterRows* rows_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
};

} // namespace tcerj::gui
