/*
 * Backs the bank-account lookup. BankAccountModel holds the rows returned by
 * annexes::searchAccounts and shows them in a fixed column order. AccountLookupDialog builds the
 * filters, the grid and the buttons around that model. Each search resets the model and puts the
 * cursor on row 0. Accepting reads the row under the cursor, stores its conta in the shared
 * AccountLookupMemory and closes. That memory outlives each dialog, so the next opening searches
 * again and moves the cursor to the account taken last.
 */
#include "gui/annexes/account_lookup_dialog.h"

#include "gui/shell/error_handler.h"
#include "gui/widgets/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace tcerj::gui {

AccountLookupMemory& accountLookupMemory() {
    // A function-local static, so every dialog shares one memory for the life of the program.
    static AccountLookupMemory memory;
    return memory;
}

namespace {

QString money(const Decimal& value) {
    return qs(value.format(2, ',', '.'));
}

bool isAmount(int column) {
    return column == BankAccountModel::Debit || column == BankAccountModel::Credi ||
           column == BankAccountModel::Saldo;
}

// Meant for text columns only. Empresa and the amount columns fall into the default branch, so
// callers test for them first.
const std::string& textOf(const annexes::BankAccountRow& row, int column) {
    switch (column) {
    case BankAccountModel::Banco:
        return row.banco;
    case BankAccountModel::Conta:
        return row.conta;
    case BankAccountModel::Contac:
        return row.contac;
    case BankAccountModel::Recur:
        return row.recur;
    case BankAccountModel::Balco:
        return row.balco;
    case BankAccountModel::Tipo:
        return row.tipo;
    case BankAccountModel::Vingrupo:
        return row.vingrupo;
    default:
        return row.vincodigo;
    }
}

const Decimal& amountOf(const annexes::BankAccountRow& row, int column) {
    return column == BankAccountModel::Debit   ? row.debit
           : column == BankAccountModel::Credi ? row.credi
                                               : row.saldo;
}

// Enter in the grid takes the row, as "&Ok" does.
class EnterAccepts : public QObject {
public:
    // Parented to the dialog, so it is destroyed with it. Consuming the key keeps the grid from
    // handling Return itself. accept() is virtual, so the call reaches
    // AccountLookupDialog::accept, which closes only when a row is current.
    EnterAccepts(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                dialog_->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
};

} // namespace

void BankAccountModel::setRows(std::vector<annexes::BankAccountRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void BankAccountModel::sortBy(int column) {
    beginResetModel();
    // Always ascending. stable_sort keeps the previous order among equal keys, so clicking one
    // title and then another orders by the second, with ties left in the order of the first. The
    // reset drops the view's current index.
    std::stable_sort(rows_.begin(), rows_.end(), [column](const auto& a, const auto& b) {
        if (column == Empresa)
            return a.empresa < b.empresa;
        if (isAmount(column))
            return amountOf(a, column) < amountOf(b, column);
        return textOf(a, column) < textOf(b, column);
    });
    endResetModel();
}

int BankAccountModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BankAccountModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BankAccountModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // Amounts and the entity are right-aligned and everything else left-aligned; roles other than
    // display return nothing.
    if (role == Qt::TextAlignmentRole)
        return isAmount(column) || column == Empresa ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (column == Empresa)
        return row.empresa;
    if (isAmount(column))
        return money(amountOf(row, column));
    return qs(textOf(row, column));
}

QVariant BankAccountModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the Column enum, one per value up to ColumnCount.
    static const char* const titles[ColumnCount] = {
        "BANCO", "CONTA", "CONTA COMPLETA", "EMPRESA", "RECUR",    "DEBIT",
        "CREDI", "SALDO", "BALCO",          "TIPO",    "VINGRUPO", "VINCODIGO"};
    return section >= 0 && section < ColumnCount ? qs(titles[section]) : QVariant();
}

AccountLookupDialog::AccountLookupDialog(db::Connection& connection, AccountLookupMemory& memory,
                                         const std::string& conta, const std::string& contac,
                                         QWidget* parent)
    : QDialog(parent), connection_(connection), memory_(memory) {
    setObjectName(QStringLiteral("AccountLookupDialog"));
    setWindowTitle(QStringLiteral("Pesquisa de contas"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    // Places each caption above its edit in one grid column and links the label to the edit as its
    // buddy; maxLength caps what can be typed.
    const auto field = [this, filters](const char* caption, const char* name, int maxLength,
                                       int column) {
        auto* label = new QLabel(qs(caption), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxLength);
        label->setBuddy(edit);
        filters->addWidget(label, 0, column);
        filters->addWidget(edit, 1, column);
        return edit;
    };
    conta_ = field("N Conta", "AccountFilter", 16, 0);
    banco_ = field("N Banco", "BankFilter", 3, 1);
    contac_ = field("N Conta Completa", "NumberFilter", 16, 2);
    auto* find = new QPushButton(QStringLiteral("&Procurar"), this);
    find->setObjectName(QStringLiteral("Search"));
    filters->addWidget(find, 1, 3);
    layout->addLayout(filters);

    model_ = new BankAccountModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Accounts"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->installEventFilter(new EnterAccepts(this));
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Ok"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancela"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The button's search runs inside guarded. The search at the end of the constructor is called
    // directly, so any exception from it reaches whoever creates the dialog.
    connect(find, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this, [this] { accept(); });
    // Sorting resets the model, so the cursor is put back on the first row.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        model_->sortBy(column);
        selectRow(0);
    });

    // Only the account and full-number filters are prefilled; the bank filter starts empty.
    conta_->setText(qs(conta));
    contac_->setText(qs(contac));
    resize(900, 420);

    // Searched at once, with the cursor on the account taken last time.
    search();
    // search() has already put the cursor on row 0. This moves it to the first row whose conta
    // equals the remembered account, and leaves it on row 0 when none matches.
    if (!memory_.lastAccount.empty()) {
        const auto& rows = model_->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].conta == memory_.lastAccount) {
                selectRow(static_cast<int>(i));
                break;
            }
    }
    grid_->setFocus();
}

void AccountLookupDialog::search() {
    annexes::AccountSearch filter;
    // The entity filter comes from the shared memory, not from any field of this dialog.
    filter.entity = memory_.entityFilter;
    filter.conta = ss(conta_->text());
    filter.banco = ss(banco_->text());
    filter.contac = ss(contac_->text());
    model_->setRows(annexes::searchAccounts(connection_, filter));
    grid_->resizeColumnsToContents();
    // With no rows, selectRow fails and no row is current, so "&Ok" then does nothing.
    selectRow(0);
}

bool AccountLookupDialog::selectRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return false;
    // current() reads the current index, so that is what must be set, not just the selection.
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->selectRow(row);
    return true;
}

std::optional<annexes::BankAccountRow> AccountLookupDialog::current() const {
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid() || index.row() >= static_cast<int>(model_->rows().size()))
        return std::nullopt;
    // Returns a copy, so it stays valid after a later search replaces the rows.
    return model_->rows()[static_cast<std::size_t>(index.row())];
}

void AccountLookupDialog::accept() {
    const auto row = current();
    // Without a current row the dialog stays open.
    if (!row)
        return;
    memory_.lastAccount = row->conta;
    QDialog::accept();
}

} // namespace tcerj::gui
