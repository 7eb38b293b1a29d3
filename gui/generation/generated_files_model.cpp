#include "gui/generation/generated_files_model.h"

#include "gui/widgets/qt_text.h"
#include "gui/widgets/state_icons.h"

#include <QColor>

namespace tcerj::gui {

GeneratedFilesModel::GeneratedFilesModel(QObject* parent) : QAbstractTableModel(parent) {}

void GeneratedFilesModel::clear() {
    beginResetModel();
    entries_.clear();
    endResetModel();
}

void GeneratedFilesModel::add(std::size_t index, const sigfis::FileEntry& entry) {
    const std::size_t at = std::min(index, entries_.size());
    const int row = static_cast<int>(at);
    beginInsertRows({}, row, row);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    endInsertRows();
}

void GeneratedFilesModel::update(std::size_t index, const sigfis::FileEntry& entry) {
    if (index >= entries_.size())
        return;
    entries_[index] = entry;
    const int row = static_cast<int>(index);
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
}

void GeneratedFilesModel::remove(std::size_t index) {
    if (index >= entries_.size())
        return;
    const int row = static_cast<int>(index);
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    endRemoveRows();
}

bool GeneratedFilesModel::paintedAsError(const sigfis::FileEntry& entry) {
    return entry.errors.ends_with("COM ERROS!");
}

int GeneratedFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int GeneratedFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant GeneratedFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& e = entries_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DecorationRole && index.column() == 0)
        return fileStateIcon(static_cast<int>(e.state));
    if (role == Qt::ToolTipRole && index.column() == 0)
        return fileStateText(static_cast<int>(e.state));
    if (role == Qt::BackgroundRole && paintedAsError(e))
        return QColor(255, 230, 230);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return qs(e.file);
    case 1:
        return qs(e.title);
    case 2:
        return qs(e.records);
    case 3:
        return qs(e.date);
    case 4:
        return qs(e.size);
    case 5:
        return qs(e.errors);
    default:
        return {};
    }
}

QVariant GeneratedFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[] = {"Arquivo", "Tipo de Arquivo", "Registros",
                                         "Data",    "Tamanho",         "Status"};
    if (section < 0 || section >= 6)
        return {};
    return QString::fromUtf8(titles[section]);
}

} // namespace tcerj::gui
