/*
 * Holds every logged error row with its month in ErrorLogRows and shows them through
 * ErrorLogModel, a sort-filter proxy over it. The proxy's setters either replace or append rows in
 * the source table, or change one of four filters (status, file, month, search text) and rerun
 * filterAcceptsRow. lessThan orders rows by the clicked column and compares keys numerically
 * through keyLess. visibleEntries, visibleRows, fullText, detailText and csv map proxy rows back
 * to source rows, so they follow the grid's current filter and order. monthCaption turns a month
 * number into its entry in the generation form's month list.
 */
#include "gui/generation/error_log_model.h"

#include "common/utf8.h"
#include "gui/generation/generation_form_controller.h"
#include "gui/widgets/qt_text.h"
#include "gui/widgets/state_icons.h"
#include "params/packet_listing.h"

#include <algorithm>
#include <tuple>

namespace tcerj::gui {

namespace {

// Empty text is not a number, so an empty key is always compared as text.
bool allDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A string of zeros gives an empty view, so "0" and "000" both have no significant digits.
std::string_view withoutLeadingZeros(std::string_view digits) {
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

} // namespace

// Examples: "11" against "103" has 2 against 3 significant digits, so it is less. "0011" against
// "103" gives the same answer. "11" against "A" falls back to plain text order.
bool keyLess(const std::string& a, const std::string& b) {
    if (!allDigits(a) || !allDigits(b))
        return a < b;
    // Compared as whole numbers of any length: fewer significant digits is smaller.
    const std::string_view x = withoutLeadingZeros(a);
    const std::string_view y = withoutLeadingZeros(b);
    if (x.size() != y.size())
        return x.size() < y.size();
    if (x != y)
        return x < y;
    return a < b; // "011" and "11": the same number, kept apart by their text
}

QString monthCaption(int month) {
    // Month 1 takes the first item. 0 and any month past the list give an empty caption.
    const auto items = GenerationFormController::monthItems();
    if (month < 1 || month > static_cast<int>(items.size()))
        return {};
    return qs(items[static_cast<std::size_t>(month - 1)]);
}

// --- the rows ------------------------------------------------------------------------------

ErrorLogRows::ErrorLogRows(QObject* parent) : QAbstractTableModel(parent) {}

// A reset is used because the whole vector is replaced, so the proxy and the grid rebuild from
// scratch.
void ErrorLogRows::setRows(std::vector<LoggedError> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Announces one row at the end, so rows can be added while a run logs without resetting the grid.
void ErrorLogRows::addRow(const LoggedError& row) {
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(row);
    endInsertRows();
}

// The table is flat: a valid parent has no children.
int ErrorLogRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ErrorLogRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ErrorLogRows::cellText(const LoggedError& entry, int column) {
    const auto& r = entry.row;
    switch (column) {
    case Icon:
        return qs(r.status);
    case Mes:
        return monthCaption(entry.month);
    case Seq:
        return QString::number(r.seq);
    case Tipo:
        return qs(r.tipo);
    case Chave:
        return qs(r.id);
    case Local:
        return qs(sigfis::locationText(r));
    case Erro:
        return qs(r.erro);
    case Solucao:
        return qs(r.solucao);
    default:
        return {};
    }
}

QVariant ErrorLogRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& entry = at(index.row());
    const auto& r = entry.row;
    // The Icon column shows only the image. Its display text is empty (below), although cellText
    // gives the status for it.
    if (role == Qt::DecorationRole && index.column() == Icon)
        return errorStatusIcon(r.status);
    if (role == Qt::ToolTipRole) {
        if (index.column() == Icon)
            return r.status == "A" ? QStringLiteral("Advertência") : QStringLiteral("Erro");
        if (index.column() == Erro || index.column() == Solucao)
            return cellText(entry, index.column());
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == Icon)
        return {};
    // The text is cut after decoding to code points, so the first kSolutionShown characters are
    // kept whole and no multi-byte UTF-8 sequence is split. The tooltip above gives the full text.
    if (index.column() == Solucao)
        return qs(
            utf8::encode(std::u32string_view(utf8::decode(r.solucao)).substr(0, kSolutionShown)));
    return cellText(entry, index.column());
}

QVariant ErrorLogRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Icon:
        return QString();
    case Mes:
        return QStringLiteral("MÊS");
    case Seq:
        return QStringLiteral("SEQ");
    case Tipo:
        return QStringLiteral("TIPO");
    case Chave:
        return QStringLiteral("CHAVE");
    case Local:
        return QStringLiteral("LOCAL");
    case Erro:
        return QStringLiteral("ERRO");
    case Solucao:
        return QStringLiteral("SOLUÇÃO");
    default:
        return {};
    }
}

// --- the grid's view of them ---------------------------------------------------------------

ErrorLogModel::ErrorLogModel(QObject* parent)
    : QSortFilterProxyModel(parent), rows_(new ErrorLogRows(this)) {
    // rows_ is created as the proxy's child, so it is destroyed with it.
    setSourceModel(rows_);
}

// Every row gets the same month; 0 stands for no known month.
void ErrorLogModel::setRows(std::vector<sigfis::ErrorRow> rows, int month) {
    std::vector<LoggedError> entries;
    entries.reserve(rows.size());
    for (auto& row : rows)
        entries.push_back({month, std::move(row)});
    setRows(std::move(entries));
}

void ErrorLogModel::setRows(std::vector<LoggedError> rows) {
    rows_->setRows(std::move(rows));
}

void ErrorLogModel::addRow(const sigfis::ErrorRow& row, int month) {
    rows_->addRow({month, row});
}

void ErrorLogModel::clear() {
    // Clearing is a reset to an empty vector.
    rows_->setRows({});
}

// invalidateFilter makes the proxy rerun filterAcceptsRow for every source row.
void ErrorLogModel::refilter() {
    invalidateFilter();
}

void ErrorLogModel::setStatusFilter(StatusFilter filter) {
    status_ = filter;
    refilter();
}

void ErrorLogModel::setFileFilter(const std::string& file) {
    file_ = file.empty() ? std::string("TODOS") : file;
    refilter();
}

void ErrorLogModel::setMonthFilter(int month) {
    month_ = month;
    refilter();
}

void ErrorLogModel::setSearchText(const QString& text) {
    // Trimmed, so surrounding spaces do not block a match and spaces alone mean no search.
    search_ = text.trimmed();
    refilter();
}

// All four fields are set before a single refilter, instead of one pass per filter.
void ErrorLogModel::setFilters(StatusFilter status, const std::string& file, int month,
                               const QString& search) {
    status_ = status;
    file_ = file.empty() ? std::string("TODOS") : file;
    month_ = month;
    search_ = search.trimmed();
    refilter();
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

// A row must pass each filter in turn. Status All accepts any status, and month 0 accepts any
// month. The search is tried last and looks only at TIPO, ID, ERRO and SOLUCAO, not at LOCAL or
// the month.
bool ErrorLogModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const LoggedError& entry = rows_->at(sourceRow);
    const auto& row = entry.row;
    if (status_ == StatusFilter::Errors && row.status != "E")
        return false;
    if (status_ == StatusFilter::Warnings && row.status != "A")
        return false;
    if (file_ != "TODOS" && row.tipo != file_)
        return false;
    if (month_ != 0 && entry.month != month_)
        return false;
    if (search_.isEmpty())
        return true;
    for (const std::string* text : {&row.tipo, &row.id, &row.erro, &row.solucao})
        if (qs(*text).contains(search_, Qt::CaseInsensitive))
            return true;
    return false;
}

// The column comes from the left index; both indexes belong to the source model, so they map
// straight to rows_. LOCAL sorts by file first, then by line.
bool ErrorLogModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const LoggedError& a = rows_->at(left.row());
    const LoggedError& b = rows_->at(right.row());
    switch (left.column()) {
    case Icon:
        return a.row.status < b.row.status;
    case Mes:
        return a.month < b.month;
    case Seq:
        return a.row.seq < b.row.seq;
    case Tipo:
        return a.row.tipo < b.row.tipo;
    case Chave:
        return keyLess(a.row.id, b.row.id);
    case Local:
        return std::tie(a.row.tipo, a.row.linha) < std::tie(b.row.tipo, b.row.linha);
    case Erro:
        return a.row.erro < b.row.erro;
    case Solucao:
        return a.row.solucao < b.row.solucao;
    default:
        return false;
    }
}

// Each value is checked against those already collected, which keeps the order of first
// appearance.
std::vector<std::string> ErrorLogModel::files() const {
    std::vector<std::string> out;
    for (const auto& entry : rows_->rows())
        if (std::find(out.begin(), out.end(), entry.row.tipo) == out.end())
            out.push_back(entry.row.tipo);
    return out;
}

std::vector<int> ErrorLogModel::months() const {
    std::vector<int> out;
    for (const auto& entry : rows_->rows())
        if (std::find(out.begin(), out.end(), entry.month) == out.end())
            out.push_back(entry.month);
    return out;
}

// Walks the proxy rows 0..rowCount-1 and maps each to its source row, so the result matches what
// the grid shows, in its order.
std::vector<LoggedError> ErrorLogModel::visibleEntries() const {
    std::vector<LoggedError> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    for (int i = 0; i < rowCount(); ++i)
        out.push_back(rows_->at(mapToSource(index(i, 0)).row()));
    return out;
}

std::vector<sigfis::ErrorRow> ErrorLogModel::visibleRows() const {
    std::vector<sigfis::ErrorRow> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    for (int i = 0; i < rowCount(); ++i)
        out.push_back(visibleRow(i));
    return out;
}

const sigfis::ErrorRow& ErrorLogModel::visibleRow(int row) const {
    return rows_->at(mapToSource(index(row, 0)).row()).row;
}

// Unlike the grid's display text, SOLUCAO is not cut here.
QString ErrorLogModel::fullText(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return ErrorLogRows::cellText(rows_->at(mapToSource(index).row()), index.column());
}

QString ErrorLogModel::detailText(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LoggedError& entry = rows_->at(mapToSource(index).row());
    QString text;
    // The "Mês" line is left out for month 0, and "Local" is left out when the row has no
    // location.
    if (entry.month != 0)
        text += QStringLiteral("Mês: ") + monthCaption(entry.month) + QLatin1Char('\n');
    text += QStringLiteral("Arquivo: ") + qs(entry.row.tipo) + QStringLiteral("    Chave: ") +
            qs(entry.row.id);
    if (const std::string where = sigfis::locationText(entry.row); !where.empty())
        text += QStringLiteral("\nLocal: ") + qs(where);
    text += QStringLiteral("\n\nErro: ") + qs(entry.row.erro) + QStringLiteral("\n\nSolução: ") +
            qs(entry.row.solucao);
    return text;
}

std::string ErrorLogModel::csv() const {
    // LINHA is set only for rows that have a line. MES is empty for month 0.
    DataPacket table(std::vector<FieldDef>{
        stringField("MES", 20), integerField("SEQ"), stringField("STATUS", 1), memoField("TIPO"),
        memoField("ID"), memoField("ERRO"), memoField("SOLUCAO"), integerField("LINHA"),
        stringField("CAMPO", 40), stringField("COLUNAS", 9)});
    for (const auto& entry : visibleEntries()) {
        const std::size_t r = table.appendRow();
        table.setValue(r, "MES", Cell(ss(monthCaption(entry.month))));
        table.setValue(r, "SEQ", Cell(std::int64_t{entry.row.seq}));
        table.setValue(r, "STATUS", Cell(entry.row.status));
        table.setValue(r, "TIPO", Cell(entry.row.tipo));
        table.setValue(r, "ID", Cell(entry.row.id));
        table.setValue(r, "ERRO", Cell(entry.row.erro));
        table.setValue(r, "SOLUCAO", Cell(entry.row.solucao));
        if (entry.row.linha)
            table.setValue(r, "LINHA", Cell(std::int64_t{*entry.row.linha}));
        table.setValue(r, "CAMPO", Cell(entry.row.campo));
        table.setValue(r, "COLUNAS", Cell(entry.row.colunas));
    }
    return csvListing(table);
}

} // namespace tcerj::gui
