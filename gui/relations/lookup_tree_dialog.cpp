/*
 * A search dialog that reads lookup rows from the database and shows them as a two-level tree of
 * groups and their codes, for either cost centres or resource links. search builds the query for
 * the kind from the boxes and reads the rows through the connection. rebuild then replaces the
 * tree and clears any choice. Moving the cursor onto a code stores its key in chosen_ and enables
 * confirm, and confirm accepts only while a key is held. For cost centres, the option box starts
 * from the settings file when one is given and is written back on every close.
 */
#include "gui/relations/lookup_tree_dialog.h"

#include "common/program_version.h"
#include "gui/widgets/qt_text.h"
#include "relations/cost_centre_settings.h"
#include "relations/lookup_queries.h"
#include "ui_lookup_tree_dialog.h"

#include <QKeyEvent>
#include <QTreeWidget>

namespace tcerj::gui {
namespace {

// Each code item stores its key in these roles, so a selection needs no lookup in tree_.
constexpr int kGroupRole = Qt::UserRole + 1;
constexpr int kCodeRole = Qt::UserRole + 2;

} // namespace

LookupTreeDialog::LookupTreeDialog(LookupKind kind, db::Connection& connection,
                                   std::filesystem::path settingsFile, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LookupTreeDialog>()), kind_(kind),
      connection_(connection), settingsFile_(std::move(settingsFile)) {
    ui_->setupUi(this);
    const bool costCentre = kind_ == LookupKind::CostCentre;
    if (costCentre) {
        setWindowTitle(qs(programVersionLabel("Contas")));
        ui_->heading->setText(QStringLiteral("   PESQUISA DE CENTRO DE CUSTO"));
        ui_->option->setText(QStringLiteral("Sempre Filtrar pela Ficha"));
        // With no settings file the box starts ticked; otherwise it starts from the stored
        // setting.
        ui_->option->setChecked(settingsFile_.empty() ||
                                relations::readAlwaysFilterByAllocation(settingsFile_));
    } else {
        setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
        ui_->heading->setText(QStringLiteral("   PESQUISA CÓDIGO DE APLICAÇÃO (VÍNCULO)"));
        ui_->option->setText(QStringLiteral("Mostrar somente Vinculos com ficha ou conta"));
        ui_->option->setChecked(true);
        // Resource links have no category filter, so its caption and box are hidden.
        ui_->nameCaption->hide();
        ui_->categoryCaption->hide();
        ui_->category->hide();
        // The resource links reload as soon as the box changes.
        connect(ui_->option, &QCheckBox::clicked, this, [this] { search(); });
    }
    QPalette palette = ui_->tree->palette();
    palette.setColor(QPalette::Highlight, QColor(0xF7, 0xDE, 0x9C));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->tree->setPalette(palette);

    connect(ui_->find, &QPushButton::clicked, this, [this] { search(); });
    connect(ui_->confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(ui_->cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { currentChanged(item); });
    connect(ui_->tree, &QTreeWidget::itemDoubleClicked, this, [this] { confirm(); });
    ui_->search->installEventFilter(this);
    ui_->category->installEventFilter(this);
    ui_->tree->installEventFilter(this);
    // The tree is filled once on opening, from the boxes as the form starts them.
    search();
}

LookupTreeDialog::~LookupTreeDialog() = default;

std::optional<relations::LookupKey> LookupTreeDialog::chosen() const {
    return chosen_;
}
QTreeWidget* LookupTreeDialog::treeWidget() const {
    return ui_->tree;
}
void LookupTreeDialog::setSearchText(const QString& text) {
    ui_->search->setText(text);
}
void LookupTreeDialog::setCategoryText(const QString& text) {
    ui_->category->setText(text);
}
void LookupTreeDialog::setOptionTicked(bool ticked) {
    ui_->option->setChecked(ticked);
}
bool LookupTreeDialog::optionTicked() const {
    return ui_->option->isChecked();
}
bool LookupTreeDialog::canConfirm() const {
    return ui_->confirm->isEnabled();
}

void LookupTreeDialog::search() {
    const std::string text = ss(ui_->search->text());
    // Cost centres filter by the text and the category; resource links filter by the text and the
    // option box.
    const relations::LookupQuery query =
        kind_ == LookupKind::CostCentre
            ? relations::costCentreQuery(text, ss(ui_->category->text()))
            : relations::resourceLinkQuery(text, ui_->option->isChecked());
    rebuild(relations::readLookupRows(connection_, query));
    ui_->tree->setFocus();
}

void LookupTreeDialog::rebuild(const std::vector<relations::LookupRow>& rows) {
    // Any held choice is dropped and confirm is turned off, because the old items no longer exist.
    tree_ = relations::LookupTree::build(rows);
    ui_->tree->clear();
    chosen_.reset();
    QFont bold = ui_->tree->font();
    bold.setBold(true);
    for (const auto& group : tree_.groups()) {
        auto* groupItem = new QTreeWidgetItem(ui_->tree, {qs(group.text)});
        groupItem->setBackground(0, QColor(0x33, 0x62, 0x73));
        groupItem->setForeground(0, Qt::white);
        groupItem->setFont(0, bold);
        // Only code items carry key data; group items are the top level, shown bold on a coloured
        // band.
        for (const auto& code : group.codes) {
            auto* codeItem = new QTreeWidgetItem(groupItem, {qs(code.text)});
            codeItem->setData(0, kGroupRole, qs(code.key.group));
            codeItem->setData(0, kCodeRole, qs(code.key.code));
        }
    }
    ui_->tree->expandAll();
    ui_->confirm->setEnabled(false);
}

// group and code are positions in the tree. A nullopt code makes the group current, and
// currentChanged then moves on to its first code. An out-of-range position leaves the current item
// as it was.
void LookupTreeDialog::selectNode(std::size_t group, std::optional<std::size_t> code) {
    QTreeWidgetItem* item = ui_->tree->topLevelItem(static_cast<int>(group));
    if (item && code)
        item = item->child(static_cast<int>(*code));
    if (item)
        ui_->tree->setCurrentItem(item);
}

void LookupTreeDialog::currentChanged(QTreeWidgetItem* item) {
    if (item == nullptr) {
        chosen_.reset();
        ui_->confirm->setEnabled(false);
        return;
    }
    if (item->parent() == nullptr) {
        // A group stands for its first code.
        if (item->childCount() > 0)
            ui_->tree->setCurrentItem(item->child(0));
        return;
    }
    chosen_ = relations::LookupKey{ss(item->data(0, kGroupRole).toString()),
                                   ss(item->data(0, kCodeRole).toString())};
    ui_->confirm->setEnabled(true);
}

void LookupTreeDialog::confirm() {
    if (chosen_)
        accept();
}

// done runs for accept and reject alike, including Escape, so the cost-centre box is saved however
// the dialog closes, but only when a settings file was given.
void LookupTreeDialog::done(int result) {
    if (kind_ == LookupKind::CostCentre && !settingsFile_.empty())
        relations::writeAlwaysFilterByAllocation(settingsFile_, ui_->option->isChecked());
    QDialog::done(result);
}

bool LookupTreeDialog::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter is consumed: on the tree it confirms, and in the search or category box it
    // runs the search, so the dialog's default button never also gets it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ui_->tree)
                confirm();
            else
                search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tcerj::gui
