/*
 * Presents a list of court codes to pick from, with an optional upper-case search and
 * analytic-only filter for the chart of accounts. CourtCodeRows exposes the code table as two
 * columns, and CourtCodeView filters it with courtPickAccepts against the dialog's own filter_ and
 * colours rows by tipo. The search box and check box update filter_ and call applyFilter, which
 * refreshes the proxy, updates the count text and selects a row. Return, Enter, a double click or
 * OK call choose, which stores the picked row and accepts the dialog.
 */
#include "gui/relations/court_code_pick_dialog.h"

#include "gui/widgets/qt_text.h"
#include "relations/chart_relationship.h"
#include "relations/relationship_texts.h"
#include "ui_court_code_pick_dialog.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>

namespace tcerj::gui {
namespace {

const QColor kOdd(0xEF, 0xEF, 0xE6);
const QColor kEven(0xF7, 0xF7, 0xEF);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kSand(0xF7, 0xDE, 0x9C);

// Holds the table by reference, so the vector must outlive this model.
class CourtCodeRows : public QAbstractTableModel {
public:
    CourtCodeRows(const std::vector<relations::CourtCode>& table, QStringList titles,
                  QObject* parent)
        : QAbstractTableModel(parent), table_(table), titles_(std::move(titles)) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto& row = table_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole)
            return qs(index.column() == 0 ? row.codigo : row.descricao);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        // Vertical headers number the rows from 1.
        return orientation == Qt::Horizontal ? QVariant(titles_.value(section))
                                             : QVariant(section + 1);
    }

private:
    const std::vector<relations::CourtCode>& table_;
    QStringList titles_;
};

class CourtCodeView : public QSortFilterProxyModel {
public:
    CourtCodeView(const std::vector<relations::CourtCode>& table,
                  const relations::CourtPickFilter& filter, QObject* parent)
        : QSortFilterProxyModel(parent), table_(table), filter_(filter) {}

    void refresh() { invalidateRowsFilter(); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::BackgroundRole && role != Qt::ForegroundRole)
            return QSortFilterProxyModel::data(index, role);
        // The source row is used to find the code, while the stripe below uses the shown row, so
        // the alternating colours follow the filtered order.
        const auto& row = table_[static_cast<std::size_t>(mapToSource(index).row())];
        // Rows of tipo "0" are drawn white on teal, every other row black on alternating stripes.
        if (row.tipo == "0")
            return role == Qt::BackgroundRole ? QColor(kTeal) : QColor(Qt::white);
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        return index.row() % 2 == 0 ? kOdd : kEven;
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        return relations::courtPickAccepts(filter_, table_[static_cast<std::size_t>(sourceRow)]);
    }

private:
    const std::vector<relations::CourtCode>& table_;
    // The filter is read by reference, so changes to the dialog's filter_ take effect at the next
    // refresh.
    const relations::CourtPickFilter& filter_;
};

} // namespace

CourtCodePickDialog::CourtCodePickDialog(const CourtPickRequest& request, UserDialogs& dialogs,
                                         QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CourtCodePickDialog>()), request_(request),
      dialogs_(dialogs) {
    ui_->setupUi(this);
    setWindowTitle(request_.caption);
    ui_->heading->setText(request_.heading);
    // The search and analytic-only controls are shown only for the chart of accounts.
    ui_->search->setVisible(request_.chartOfAccounts);
    ui_->analyticOnly->setVisible(request_.chartOfAccounts);

    static const std::vector<relations::CourtCode> kNoRows;
    // With no rows in the request both models use an empty static table, so the grid shows nothing
    // and choose returns early.
    const auto& table = request_.rows ? *request_.rows : kNoRows;
    auto* rows = new CourtCodeRows(table, {request_.codeTitle, request_.descriptionTitle}, this);
    proxy_ = new CourtCodeView(table, filter_, this);
    proxy_->setSourceModel(rows);
    ui_->grid->setModel(proxy_);
    ui_->grid->horizontalHeader()->setStretchLastSection(true);
    ui_->grid->setColumnWidth(0, 160);
    QPalette palette = ui_->grid->palette();
    palette.setColor(QPalette::Highlight, kSand);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->grid->setPalette(palette);

    connect(ui_->search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The box takes upper case, as the codes and descriptions are kept.
        const QString upper = text.toUpper();
        if (upper != text) {
            ui_->search->setText(upper);
            return;
        }
        // The filter stores the search in upper case, the form the codes and descriptions are kept
        // in.
        filter_.search = ss(upper);
        applyFilter();
    });
    connect(ui_->analyticOnly, &QCheckBox::toggled, this, [this](bool on) {
        filter_.analyticOnly = on;
        applyFilter();
    });
    connect(ui_->grid, &QTableView::doubleClicked, this, [this] { choose(); });
    connect(ui_->ok, &QPushButton::clicked, this, [this] { choose(); });
    connect(ui_->back, &QPushButton::clicked, this, &QDialog::reject);
    // Both widgets pass their key presses through eventFilter below.
    ui_->search->installEventFilter(this);
    ui_->grid->installEventFilter(this);
    // Run once so the count text and first selection are set before the dialog is shown.
    applyFilter();
    // The empty-table message is shown from the constructor, before the dialog itself appears.
    if (table.empty() && !request_.emptyText.isEmpty())
        dialogs_.show({"Atenção", ss(request_.emptyText), MessageIcon::Information});
}

CourtCodePickDialog::~CourtCodePickDialog() = default;

std::optional<relations::CourtCode> CourtCodePickDialog::chosen() const {
    return chosen_;
}

void CourtCodePickDialog::setSearch(const QString& text) {
    ui_->search->setText(text);
}

void CourtCodePickDialog::setAnalyticOnly(bool on) {
    ui_->analyticOnly->setChecked(on);
}

int CourtCodePickDialog::shownCount() const {
    return proxy_->rowCount();
}

void CourtCodePickDialog::selectShown(int row) {
    ui_->grid->setCurrentIndex(proxy_->index(row, 0));
}

void CourtCodePickDialog::applyFilter() {
    static_cast<CourtCodeView*>(proxy_)->refresh();
    ui_->status->setText(
        qs(relations::pickListCountText(static_cast<std::size_t>(proxy_->rowCount()))));
    // The first row is selected only when nothing is current, so a selection that remains valid is
    // kept.
    if (proxy_->rowCount() > 0 && !ui_->grid->currentIndex().isValid())
        selectShown(0);
}

void CourtCodePickDialog::choose() {
    const QModelIndex current = ui_->grid->currentIndex();
    if (!current.isValid() || request_.rows == nullptr)
        return;
    const auto& row =
        (*request_.rows)[static_cast<std::size_t>(proxy_->mapToSource(current).row())];
    // For the chart of accounts only tipo "1" may be chosen; any other tipo shows the refusal and
    // the dialog stays open.
    if (request_.chartOfAccounts && row.tipo != "1") {
        dialogs_.show({"Atenção", relations::kSyntheticAccountRefused, MessageIcon::Information});
        return;
    }
    chosen_ = row;
    accept();
}

bool CourtCodePickDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and Enter choose the current row from the search box as well as from the grid.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        choose();
        return true;
    }
    // Down and Up in the search box move the focus to the next or previous widget instead of the
    // cursor.
    if (watched == ui_->search && key == Qt::Key_Down) {
        focusNextChild();
        return true;
    }
    if (watched == ui_->search && key == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tcerj::gui
