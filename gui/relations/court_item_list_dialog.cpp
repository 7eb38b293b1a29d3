/*
 * Shows a CourtItemList in a read-only grid. The list owns the search and decides which items are
 * shown; ShownItems only reads the shown items by index and paints them. Typing in the search box
 * calls list_.search and then refresh, which resets the model, updates the status and puts the
 * cursor on the first item. In pick mode, a double-click or Enter on the grid accepts, and
 * chosenCode asks the list for the code of the current row. "Imprimir" passes the list's report
 * and table to preview.
 */
#include "gui/relations/court_item_list_dialog.h"

#include "gui/report/report_preview.h"
#include "gui/widgets/qt_text.h"
#include "relations/court_item_report.h"
#include "ui_court_item_list_dialog.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>

namespace tcerj::gui {
namespace {

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kSand(0xF7, 0xDE, 0x9C);

// The items the list shows, painted as the list paints them.
class ShownItems : public QAbstractTableModel {
public:
    // Holds a reference to the dialog's list_; the dialog is its parent.
    ShownItems(const relations::CourtItemList& list, QObject* parent)
        : QAbstractTableModel(parent), list_(list) {}
    // Called after every search, since the shown items can change entirely.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(list_.shownCount());
    }
    // Three columns: code, description and type.
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto& item = list_.shown(static_cast<std::size_t>(index.row()));
        // An item whose type is "0" is painted teal with white text in every column.
        const bool synthetic = item.tipo == "0";
        switch (role) {
        case Qt::DisplayRole:
            return qs(index.column() == 0   ? item.codigo
                      : index.column() == 1 ? item.descricao
                                            : item.tipo);
        case Qt::TextAlignmentRole:
            return index.column() == 2 ? QVariant(Qt::AlignCenter) : QVariant();
        case Qt::BackgroundRole:
            if (synthetic)
                return kTeal;
            // Shown rows 0, 2, 4 take the first colour of the pair, so the stripes follow the
            // filtered list rather than the item's place in the table.
            return index.row() % 2 == 0 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF);
        case Qt::ForegroundRole:
            return synthetic ? QColor(Qt::white) : QColor(Qt::black);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        return qs(section == 0   ? relations::kCourtItemCodeTitle
                  : section == 1 ? relations::kCourtItemDescriptionTitle
                                 : relations::kCourtItemTypeTitle);
    }

private:
    const relations::CourtItemList& list_;
};

} // namespace

CourtItemListDialog::CourtItemListDialog(relations::CourtItemList list, const QString& title,
                                         bool pick, const QString& search, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CourtItemListDialog>()), list_(std::move(list)),
      pick_(pick) {
    ui_->setupUi(this);
    const auto& texts = relations::courtItemTexts(list_.kind());
    setWindowTitle(qs(texts.caption));
    ui_->heading->setText(title);
    ui_->search->setToolTip(qs(relations::kCourtItemSearchHint));
    rows_ = new ShownItems(list_, this);
    ui_->grid->setModel(rows_);
    ui_->grid->setColumnWidth(0, 150);
    ui_->grid->setColumnWidth(1, 520);
    ui_->grid->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = ui_->grid->palette();
    palette.setColor(QPalette::Highlight, kSand);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->grid->setPalette(palette);
    // The default preview opens the report with this dialog as its parent.
    preview = [this](report::Report r, report::Table t) {
        report::showReportPreview(this, std::move(r), std::move(t));
    };

    connect(ui_->search, &QLineEdit::textChanged, this, [this](const QString& text) {
        list_.search(ss(text));
        refresh();
    });
    // Outside pick mode a double-click does nothing, while "&OK" accepts in either mode.
    connect(ui_->grid, &QTableView::doubleClicked, this, [this] {
        if (pick_)
            accept();
    });
    connect(ui_->ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->back, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->print, &QPushButton::clicked, this, [this] { print(); });
    // Enter on the grid is handled in eventFilter.
    ui_->grid->installEventFilter(this);
    // With an empty search, setText emits no textChanged, so the explicit search and refresh here
    // are what fill the grid and the status. A non-empty search refreshes once more through the
    // handler.
    list_.search(ss(search));
    ui_->search->setText(search);
    refresh();
}

CourtItemListDialog::~CourtItemListDialog() = default;

void CourtItemListDialog::setSearch(const QString& text) {
    // Setting the box's text runs the textChanged handler, which searches and refreshes.
    ui_->search->setText(text);
}

void CourtItemListDialog::selectShown(int row) {
    ui_->grid->setCurrentIndex(rows_->index(row, 0));
}

std::optional<std::string> CourtItemListDialog::chosenCode() const {
    const QModelIndex current = ui_->grid->currentIndex();
    // With no current row the list is asked with nullopt.
    return list_.chosenCode(
        current.isValid() ? std::optional<std::size_t>(static_cast<std::size_t>(current.row()))
                          : std::nullopt);
}

void CourtItemListDialog::print() {
    preview(relations::courtItemReport(list_.kind()), relations::courtItemTable(list_));
}

void CourtItemListDialog::refresh() {
    // rows_ is the ShownItems created in the constructor.
    static_cast<ShownItems*>(rows_)->reset();
    ui_->status->setText(qs(list_.statusText()));
    // When nothing matches, no row is made current, so chosenCode passes nullopt.
    if (list_.shownCount() > 0)
        selectShown(0);
}

bool CourtItemListDialog::eventFilter(QObject* watched, QEvent* event) {
    // In pick mode, Return or Enter on the grid accepts and is consumed. Other keys, and every key
    // outside pick mode, go on as usual.
    if (watched == ui_->grid && event->type() == QEvent::KeyPress && pick_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tcerj::gui
