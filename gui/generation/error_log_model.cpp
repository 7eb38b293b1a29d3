#include "gui/generation/error_log_model.h"

#include "common/utf8.h"
#include "gui/widgets/qt_text.h"
#include "gui/widgets/state_icons.h"

#include <algorithm>

namespace tcerj::gui {

ErrorLogModel::ErrorLogModel(QObject* parent) : QAbstractTableModel(parent) {}

void ErrorLogModel::setRows(std::vector<sigfis::ErrorRow> rows) {
    rows_ = std::move(rows);
    rebuild();
}

void ErrorLogModel::addRow(const sigfis::ErrorRow& row) {
    rows_.push_back(row);
    rebuild();
}

void ErrorLogModel::clear() {
    rows_.clear();
    rebuild();
}

void ErrorLogModel::setStatusFilter(StatusFilter filter) {
    status_ = filter;
    rebuild();
}

void ErrorLogModel::setFileFilter(const std::string& file) {
    file_ = file.empty() ? std::string("TODOS") : file;
    rebuild();
}

std::string ErrorLogModel::filterText() const {
    std::string status;
    if (status_ == StatusFilter::Errors)
        status = "(STATUS = 'E') ";
    else if (status_ == StatusFilter::Warnings)
        status = "(STATUS = 'A') ";
    if (file_ == "TODOS")
        return status;
    const std::string tipo = "(TIPO = '" + file_ + "') ";
    return status.empty() ? " " + tipo : status + " and " + tipo;
}

bool ErrorLogModel::passes(const sigfis::ErrorRow& row) const {
    if (status_ == StatusFilter::Errors && row.status != "E")
        return false;
    if (status_ == StatusFilter::Warnings && row.status != "A")
        return false;
    return file_ == "TODOS" || row.tipo == file_;
}

namespace {

bool lessBy(int column, const sigfis::ErrorRow& a, const sigfis::ErrorRow& b) {
    switch (column) {
    case ErrorLogModel::Icon:
        return a.status < b.status;
    case ErrorLogModel::Seq:
        return a.seq < b.seq;
    case ErrorLogModel::Tipo:
        return a.tipo < b.tipo;
    case ErrorLogModel::Chave:
        return a.id < b.id;
    case ErrorLogModel::Erro:
        return a.erro < b.erro;
    case ErrorLogModel::Solucao:
        return a.solucao < b.solucao;
    default:
        return false;
    }
}

} // namespace

void ErrorLogModel::rebuild() {
    beginResetModel();
    visible_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (passes(rows_[i]))
            visible_.push_back(i);
    if (sortColumn_ >= 0) {
        const int column = sortColumn_;
        const bool descending = sortOrder_ == Qt::DescendingOrder;
        std::stable_sort(visible_.begin(), visible_.end(), [&](std::size_t a, std::size_t b) {
            return descending ? lessBy(column, rows_[b], rows_[a])
                              : lessBy(column, rows_[a], rows_[b]);
        });
    }
    endResetModel();
}

void ErrorLogModel::sort(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    rebuild();
}

std::vector<sigfis::ErrorRow> ErrorLogModel::visibleRows() const {
    std::vector<sigfis::ErrorRow> out;
    out.reserve(visible_.size());
    for (std::size_t i : visible_)
        out.push_back(rows_[i]);
    return out;
}

const sigfis::ErrorRow& ErrorLogModel::visibleRow(int row) const {
    return rows_[visible_.at(static_cast<std::size_t>(row))];
}

QString ErrorLogModel::fullText(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& r = visibleRow(index.row());
    switch (index.column()) {
    case Icon:
        return qs(r.status);
    case Seq:
        return QString::number(r.seq);
    case Tipo:
        return qs(r.tipo);
    case Chave:
        return qs(r.id);
    case Erro:
        return qs(r.erro);
    case Solucao:
        return qs(r.solucao);
    default:
        return {};
    }
}

int ErrorLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(visible_.size());
}

int ErrorLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ErrorLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& r = visibleRow(index.row());
    if (role == Qt::DecorationRole && index.column() == Icon)
        return errorStatusIcon(r.status);
    if (role == Qt::ToolTipRole && index.column() == Icon)
        return r.status == "A" ? QStringLiteral("Advertência") : QStringLiteral("Erro");
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == Icon)
        return {};
    if (index.column() == Solucao)
        return qs(
            utf8::encode(std::u32string_view(utf8::decode(r.solucao)).substr(0, kSolutionShown)));
    return fullText(index);
}

QVariant ErrorLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Icon:
        return QString();
    case Seq:
        return QStringLiteral("SEQ");
    case Tipo:
        return QStringLiteral("TIPO");
    case Chave:
        return QStringLiteral("CHAVE");
    case Erro:
        return QStringLiteral("ERRO");
    case Solucao:
        return QStringLiteral("SOLUÇÃO");
    default:
        return {};
    }
}

} // namespace tcerj::gui
