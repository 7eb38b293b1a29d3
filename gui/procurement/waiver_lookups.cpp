/*
 * A search dialog shows the rows a caller's search function returns, in a read-only table where
 * one whole row is selected at a time, and refills the table whenever the user edits the search
 * box. When the dialog is accepted it hands back the cells of the current row. onScreen builds
 * four lookup callbacks on top of it. The supplier, product and agreement lookups pass the search
 * text to the register and return the first cell of the chosen row as the code. The
 * certificate-kind lookup lists a fixed set of kinds. Every callback captures the register by
 * reference, so the register must outlive the returned WaiverLookups.
 */
#include "gui/procurement/waiver_lookups.h"

#include "gui/widgets/qt_text.h"
#include "procurement/waiver_lists.h"
#include "procurement/waiver_register.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tcerj::gui {

SearchLookupDialog::SearchLookupDialog(const QString& title, const QString& heading,
                                       const QStringList& columns, Search search, QWidget* parent)
    : QDialog(parent), run_(std::move(search)), search_(new QLineEdit(this)),
      grid_(new QTableWidget(this)) {
    setWindowTitle(title);
    resize(680, 440);
    auto* head = new QLabel(heading, this);
    QFont bold = head->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    head->setFont(bold);
    search_->setObjectName(QStringLiteral("Pesquisa"));
    grid_->setColumnCount(static_cast<int>(columns.size()));
    grid_->setHorizontalHeaderLabels(columns);
    // Rows cannot be edited and only one whole row can be selected, so chosen() always reads
    // exactly one row.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // A double-click accepts the dialog straight away; chosen() then reads the row that the click
    // made current.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    // The search box types in upper case, as the register's names are kept.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so the position is saved first and restored
        // afterwards; without this, typing in the middle of the text would jump the cursor.
        // setText does not emit textEdited, so this handler does not call itself again.
        const int cursor = search_->cursorPosition();
        search_->setText(text.toUpper());
        search_->setCursorPosition(cursor);
        fill(search_->text());
    });
    auto* confirm = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* close = new QPushButton(QStringLiteral("Fecha&r"), this);
    // With neither button auto-default, pressing Enter in the search box neither confirms nor
    // closes the dialog.
    confirm->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(search_);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    // The first fill runs with empty text, so the grid already holds rows when the dialog first
    // appears.
    fill({});
}

void SearchLookupDialog::fill(const QString& text) {
    const auto rows = run_(text);
    // Cells past the grid's column count are dropped, and a short row leaves its trailing cells
    // without an item; chosen() reads such cells as empty strings.
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < grid_->columnCount() && c < rows[static_cast<std::size_t>(r)].size();
             ++c)
            grid_->setItem(r, c, new QTableWidgetItem(rows[static_cast<std::size_t>(r)][c]));
    grid_->resizeColumnsToContents();
    // Selecting row 0 lets "&Confirmar" return the first row without a click. An empty result has
    // no current row, so chosen() gives nothing.
    if (!rows.empty())
        grid_->selectRow(0);
}

std::optional<QStringList> SearchLookupDialog::chosen() const {
    const int row = grid_->currentRow();
    // currentRow is -1 when the grid is empty or nothing has been selected.
    if (row < 0)
        return std::nullopt;
    QStringList cells;
    for (int c = 0; c < grid_->columnCount(); ++c)
        cells << (grid_->item(row, c) ? grid_->item(row, c)->text() : QString());
    return cells;
}

namespace {

std::optional<QStringList> runLookup(QWidget* parent, const QString& title, const QString& heading,
                                     const QStringList& columns,
                                     SearchLookupDialog::Search search) {
    SearchLookupDialog dialog(title, heading, columns, std::move(search), parent);
    // Both a closed dialog and an accepted dialog with no current row end in nullopt, so callers
    // only need one check.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace

WaiverLookups WaiverLookups::onScreen(procurement::WaiverRegister& reg) {
    WaiverLookups l;
    l.supplier = [&reg](QWidget* parent) -> std::optional<std::int64_t> {
        const auto row = runLookup(
            parent, QStringLiteral("Pesquisa de Fornecedores"),
            QStringLiteral("Consulta de Fornecedores"),
            {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("CPF/CNPJ")},
            [&reg](const QString& text) {
                std::vector<QStringList> rows;
                for (const auto& s : reg.suppliers(ss(text)))
                    rows.push_back({QString::number(s.codif), qs(s.nome), qs(s.insmf)});
                return rows;
            });
        if (!row)
            return std::nullopt;
        // The first column was written by QString::number, so toLongLong reads the code back
        // unchanged.
        return row->at(0).toLongLong();
    };
    l.product = [&reg](QWidget* parent) -> std::optional<std::string> {
        const auto row = runLookup(
            parent, QStringLiteral("Consulta Produtos"), QStringLiteral("Consulta de Produtos"),
            {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Unidade")},
            [&reg](const QString& text) {
                std::vector<QStringList> rows;
                for (const auto& p : reg.products(ss(text)))
                    rows.push_back({qs(p.cadpro), qs(p.disc1), qs(p.unid1)});
                return rows;
            });
        if (!row)
            return std::nullopt;
        // A product code stays text; it is not converted to a number.
        return ss(row->at(0));
    };
    l.agreement = [&reg](QWidget* parent) -> std::optional<std::int64_t> {
        const auto row = runLookup(
            parent, QStringLiteral("Consulta Convênios"), QStringLiteral("Consulta de Convênios"),
            {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Núm.Convênio")},
            [&reg](const QString& text) {
                std::vector<QStringList> rows;
                for (const auto& a : reg.agreements(ss(text)))
                    rows.push_back({QString::number(a.convenio), qs(a.nome), qs(a.numconv)});
                return rows;
            });
        if (!row)
            return std::nullopt;
        return row->at(0).toLongLong();
    };
    l.certificateKind = [](QWidget* parent) -> std::optional<std::string> {
        // This dialog is built directly rather than through runLookup, because its search field
        // has to be hidden before exec.
        SearchLookupDialog dialog(
            QStringLiteral("Opções de Certidão"), QStringLiteral("Opções de Certidão"),
            {QStringLiteral("Tipo")},
            [](const QString&) {
                std::vector<QStringList> rows;
                for (const auto& kind : procurement::certificateKinds())
                    rows.push_back({qs(kind)});
                return rows;
            },
            parent);
        dialog.searchField()->hide(); // a fixed list: nothing to search
        if (dialog.exec() != QDialog::Accepted || !dialog.chosen())
            return std::nullopt;
        return ss(dialog.chosen()->at(0));
    };
    return l;
}

} // namespace tcerj::gui
