/*
 * Builds a read-only grid dialog for picking one row from titles and rows of text, plus two
 * variants for entities and destinations. Each variant turns its rows into three text columns and
 * maps the accepted grid row back to its own copy of the rows. The base dialog only reports the
 * current row. Each variant checks that index against the rows it keeps, so no row, or one out of
 * range, comes back empty.
 */
#include "gui/generation/lookup_dialogs.h"

#include "gui/widgets/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tcerj::gui {

LookupDialog::LookupDialog(const QString& caption, const QStringList& titles,
                           const std::vector<QStringList>& rows, QWidget* parent)
    : QDialog(parent), grid_(new QTableWidget(this)) {
    setWindowTitle(caption);
    resize(640, 420);
    auto* heading = new QLabel(QStringLiteral(" PESQUISA ENTIDADES"), this);
    heading->setObjectName(QStringLiteral("lblTitulo"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);

    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setColumnCount(static_cast<int>(titles.size()));
    grid_->setHorizontalHeaderLabels(titles);
    grid_->setRowCount(static_cast<int>(rows.size()));
    // Cells beyond the number of titles are dropped, and a short row leaves its remaining cells
    // without items.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < titles.size() && c < rows[r].size(); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->resizeColumnsToContents();
    // The two alternating light tints and the light orange of the current row.
    grid_->setAlternatingRowColors(true);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, QColor(239, 239, 230));
    palette.setColor(QPalette::AlternateBase, QColor(247, 247, 239));
    palette.setColor(QPalette::Highlight, QColor(247, 222, 156));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    grid_->setPalette(palette);
    // With the first row selected, accepting at once picks it; with no rows, currentRow() stays -1
    // and chosen() is empty.
    if (!rows.empty())
        grid_->selectRow(0);
    // A double-click accepts with the row that was clicked, which the click has made current.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    back->setObjectName(QStringLiteral("btncancelar"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
}

int LookupDialog::chosenRow() const {
    // The grid's current row, which the user may have moved after the first row was selected.
    return grid_->currentRow();
}

namespace {

// One list per entity, in the column order of EntityLookupDialog's titles: empresa under EMPRESA,
// nome under NOME, codaudesp under SIGFIS.
std::vector<QStringList> entityCells(const std::vector<EntityRow>& rows) {
    std::vector<QStringList> cells;
    for (const auto& r : rows)
        cells.push_back({qs(r.empresa), qs(r.nome), qs(r.codaudesp)});
    return cells;
}

// One list per destination, in the order of the titles: cod, desti, then empresa.
std::vector<QStringList> destinationCells(const std::vector<DestinationRow>& rows) {
    std::vector<QStringList> cells;
    for (const auto& r : rows)
        cells.push_back({qs(r.cod), qs(r.desti), qs(r.empresa)});
    return cells;
}

} // namespace

// rows_ keeps the rows in the same order as the cells, and the grid has no sorting, so a grid row
// index is an index into rows_.
EntityLookupDialog::EntityLookupDialog(const std::vector<EntityRow>& rows, QWidget* parent)
    : LookupDialog(QStringLiteral("Pesquisa de Entidades"),
                   {QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("SIGFIS")},
                   entityCells(rows), parent),
      rows_(rows) {}

std::optional<EntityRow> EntityLookupDialog::chosen() const {
    const int row = chosenRow();
    // Covers the -1 of no current row as well as any index past the rows kept.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return std::nullopt;
    return rows_[static_cast<std::size_t>(row)];
}

DestinationLookupDialog::DestinationLookupDialog(const std::vector<DestinationRow>& rows,
                                                 QWidget* parent)
    : LookupDialog(
          QStringLiteral("Pesquisa de Destinos da Entidade"),
          {QStringLiteral("Código"), QStringLiteral("Nome da Unidade"), QStringLiteral("Entidade")},
          destinationCells(rows), parent),
      rows_(rows) {}

std::optional<DestinationRow> DestinationLookupDialog::chosen() const {
    const int row = chosenRow();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return std::nullopt;
    return rows_[static_cast<std::size_t>(row)];
}

} // namespace tcerj::gui
