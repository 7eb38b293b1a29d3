// "Pesquisa de contas": the bank accounts (DESCON) filtered by "N Conta", "N Banco" and
// "N Conta Completa" and by the entity filter of the annex dialogs, searched at once when the
// dialog opens and again with "&Procurar". A title click orders the grid by that column;
// "&Ok", a double-click or Enter take the row under the cursor, "&Cancela" gives up.
#pragma once

#include "annexes/bank_accounts.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tcerj::db {
class Connection;
}

namespace tcerj::gui {

// What the lookup remembers between openings: the entity filter (replaced whenever an annex
// dialog opens with an entity other than the consolidated) and the last account taken.
struct AccountLookupMemory {
    std::string entityFilter;
    std::string lastAccount;
};
AccountLookupMemory& accountLookupMemory();

class BankAccountModel : public QAbstractTableModel {
public:
    enum Column {
        Banco,
        Conta,
        Contac,
        Empresa,
        Recur,
        Debit,
        Credi,
        Saldo,
        Balco,
        Tipo,
        Vingrupo,
        Vincodigo,
        ColumnCount
    };
    explicit BankAccountModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(std::vector<annexes::BankAccountRow> rows);
    const std::vector<annexes::BankAccountRow>& rows() const { return rows_; }
    // Reorders the rows by the column's values (amounts and entity as numbers).
    void sortBy(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<annexes::BankAccountRow> rows_;
};

class AccountLookupDialog : public QDialog {
public:
    AccountLookupDialog(db::Connection& connection, AccountLookupMemory& memory,
                        const std::string& conta = {}, const std::string& contac = {},
                        QWidget* parent = nullptr);

    QLineEdit* accountFilter() const { return conta_; }
    QLineEdit* bankFilter() const { return banco_; }
    QLineEdit* numberFilter() const { return contac_; }
    QTableView* grid() const { return grid_; }
    BankAccountModel* model() const { return model_; }

    // "&Procurar".
    void search();
    // Moves the cursor to the row; false when there is none.
    bool selectRow(int row);
    // The row under the cursor, if any.
    std::optional<annexes::BankAccountRow> current() const;
    // "&Ok": remembers the account and closes with OK when a row is under the cursor.
    void accept() override;

private:
    db::Connection& connection_;
    AccountLookupMemory& memory_;
    QLineEdit* conta_ = nullptr;
    QLineEdit* banco_ = nullptr;
    QLineEdit* contac_ = nullptr;
    QTableView* grid_ = nullptr;
    BankAccountModel* model_ = nullptr;
};

} // namespace tcerj::gui
