/*
 * Keeps the files of a generation run as one flat list of month-tagged entries, where the current
 * month's files are the tail that starts at monthStart_. startMonth moves that start to the end of
 * the list and sets the month for later adds. add, update and remove take a place within the
 * current month and offset it by monthStart_, so earlier months are never touched. setMonths
 * replaces the whole list, and data draws each entry with its state icon and tooltips.
 */
#include "gui/generation/generated_files_model.h"

#include "gui/generation/error_log_model.h"
#include "gui/widgets/qt_text.h"
#include "gui/widgets/state_icons.h"

#include <QColor>

namespace tcerj::gui {

GeneratedFilesModel::GeneratedFilesModel(QObject* parent) : QAbstractTableModel(parent) {}

// Resets the month bookkeeping too, so the next add starts a list at row 0 with month 0.
void GeneratedFilesModel::clear() {
    beginResetModel();
    files_.clear();
    monthStart_ = 0;
    month_ = 0;
    endResetModel();
}

void GeneratedFilesModel::startMonth(int month) {
    // No model signal is sent because no row changes; only later adds are affected.
    monthStart_ = files_.size();
    month_ = month;
}

int GeneratedFilesModel::add(std::size_t index, const sigfis::FileEntry& entry) {
    // A place past the current month's end appends. Example: monthStart_ 5, 8 files, index 10
    // gives min(10, 3) = 3, so row 8. Index 1 gives row 6, before that month's second file.
    const std::size_t at = monthStart_ + std::min(index, files_.size() - monthStart_);
    const int row = static_cast<int>(at);
    beginInsertRows({}, row, row);
    files_.insert(files_.begin() + static_cast<std::ptrdiff_t>(at), MonthFile{month_, entry});
    endInsertRows();
    return row;
}

void GeneratedFilesModel::update(std::size_t index, const sigfis::FileEntry& entry) {
    // A place beyond the list is ignored without notice.
    const std::size_t at = monthStart_ + index;
    if (at >= files_.size())
        return;
    files_[at].entry = entry;
    const int row = static_cast<int>(at);
    // The whole row is reported changed, since any column of the entry may differ.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
}

void GeneratedFilesModel::remove(std::size_t index) {
    const std::size_t at = monthStart_ + index;
    if (at >= files_.size())
        return;
    const int row = static_cast<int>(at);
    beginRemoveRows({}, row, row);
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(at));
    endRemoveRows();
}

void GeneratedFilesModel::setMonths(std::vector<MonthFile> files) {
    beginResetModel();
    files_ = std::move(files);
    // The start is moved past the given files, so an add without startMonth appends after them.
    // month_ is left as it was.
    monthStart_ = files_.size();
    endResetModel();
}

std::vector<sigfis::FileEntry> GeneratedFilesModel::entries() const {
    std::vector<sigfis::FileEntry> out;
    out.reserve(files_.size());
    for (const auto& f : files_)
        out.push_back(f.entry);
    return out;
}

bool GeneratedFilesModel::paintedAsError(const sigfis::FileEntry& entry) {
    // Case-sensitive, and only at the very end of the status text.
    return entry.errors.ends_with("COM ERROS!");
}

int GeneratedFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int GeneratedFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GeneratedFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& f = at(index.row());
    const auto& e = f.entry;
    if (role == Qt::DecorationRole && index.column() == Arquivo)
        return fileStateIcon(static_cast<int>(e.state));
    if (role == Qt::ToolTipRole && index.column() == Arquivo)
        return fileStateText(static_cast<int>(e.state));
    if (role == Qt::ToolTipRole && index.column() == Tipo)
        return qs(e.title);
    // The background applies to every column of the row.
    if (role == Qt::BackgroundRole && paintedAsError(e))
        return QColor(255, 230, 230);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Arquivo:
        return qs(e.file);
    case Tipo:
        return qs(e.title);
    case Registros:
        return qs(e.records);
    case Data:
        return qs(e.date);
    case Tamanho:
        return qs(e.size);
    case Status:
        return qs(e.errors);
    // A month whose run was cancelled gets " (cancelado)" after its caption.
    case Mes:
        return f.cancelled ? monthCaption(f.month) + QStringLiteral(" (cancelado)")
                           : monthCaption(f.month);
    default:
        return {};
    }
}

QVariant GeneratedFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles must stay in the order of the Column enum; the check below keeps out sections
    // past ColumnCount.
    static const char* const titles[] = {"Arquivo", "Tipo de Arquivo", "Registros", "Data",
                                         "Tamanho", "Status",          "Mês"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(titles[section]);
}

} // namespace tcerj::gui
