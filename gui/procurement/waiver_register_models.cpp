/*
 * Qt table models present the controller's state without copying it. WaiverListModel shows the
 * entry list and adds a sort role that carries numbers for the code and value columns.
 * WaiverListView is a sorting proxy that translates between shown rows and list rows.
 * WaiverRowsModel shows either the items or the certificates of the shown entry, and writes edits
 * through the controller's edited(). refresh has to be called after the controller replaces its
 * data. appendRow and removeRowAt change the entry's vectors between the matching begin and end
 * calls. Cells are editable only while the controller is editing.
 */
#include "gui/procurement/waiver_register_models.h"

#include "common/text_filters.h"
#include "gui/procurement/waiver_register_controller.h"
#include "gui/widgets/qt_text.h"
#include "procurement/waiver_lists.h"

#include <charconv>

namespace tcerj::gui {
namespace {

QString money(const std::optional<Decimal>& d) {
    return d ? qs(d->format(2, ',', '.')) : QString();
}

QString number(const std::optional<Decimal>& d) {
    // The value keeps its own scale, and a negative scale is shown with zero decimals.
    return d ? qs(d->format(d->scale() > 0 ? d->scale() : 0, ',', 0)) : QString();
}

QString integer(const std::optional<std::int64_t>& n) {
    return n ? QString::number(*n) : QString();
}

QString date(const std::optional<Date>& d) {
    return d ? qs(d->toBrazilian()) : QString();
}

// The text is trimmed before parsing. Empty text, text with anything after the digits, or a value
// out of range gives nothing: " 12 " gives 12, while "12a" and "" give nothing.
std::optional<std::int64_t> integerOf(const std::string& text) {
    const std::string t = trim(text);
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

// The Brazilian form is tried first and then the plain form. An empty cell gives nothing, so
// clearing a cell clears its value.
std::optional<Decimal> decimalOf(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty())
        return std::nullopt;
    if (auto d = Decimal::parseBrazilian(t))
        return d;
    return Decimal::parse(t);
}

// Nine digits typed make the mask 999.999.999; other texts stay as typed.
std::string productCode(const std::string& text) {
    const std::string t = trim(text);
    const std::string digits = digitsOnly(t);
    // "123456789" becomes "123.456.789", and so does "123-456-789", which is 11 characters with 9
    // digits. "12345678" stays as typed.
    if (digits.size() == 9 && (t == digits || t.size() == 11))
        return digits.substr(0, 3) + "." + digits.substr(3, 3) + "." + digits.substr(6, 3);
    return t;
}

// Each heading list and its column list are in the same order and have 5 and 6 entries, matching
// columnCount; columnOf depends on this alignment.
const char* const kItemHeads[] = {"Item", "Cód.Fornec. (F2)", "Cód.Produto (F3)", "Quantidade",
                                  "Valor Total(R$)"};
const char* const kItemColumns[] = {"ITEM", "CODIF", "CADPRO", "QUANT", "VALOR_TOTAL"};
const char* const kCertificateHeads[] = {"Cód.Fornec. (F2)", "Certidão",
                                         "Tipo (F4)",        "Data Certidão",
                                         "Data Validade",    "Especificação da Certidão"};
const char* const kCertificateColumns[] = {"CODIF",   "NCERT",   "TIPO",
                                           "DT_CERT", "DT_VALI", "ESPECIF"};

} // namespace

WaiverListModel::WaiverListModel(const WaiverRegisterController& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller) {}

void WaiverListModel::refresh() {
    // The list is replaced as a whole, so the model is reset rather than updated row by row.
    beginResetModel();
    endResetModel();
}

int WaiverListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(controller_.list().size());
}

int WaiverListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WaiverListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto& s = controller_.list().at(static_cast<std::size_t>(index.row()));
    // Codes sort as integers and values as doubles, so 10 sorts after 9. A missing value sorts as
    // 0, and the other columns sort by their displayed text.
    if (role == SortRole) {
        switch (index.column()) {
        case Codigo:
            return QVariant::fromValue(static_cast<qlonglong>(s.codigo));
        case Valor:
            return s.valor ? QVariant(s.valor->toPlainString().c_str()).toDouble() : 0.0;
        default:
            return data(index, Qt::DisplayRole);
        }
    }
    if (role == Qt::TextAlignmentRole)
        return (index.column() == Codigo || index.column() == Valor)
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Codigo:
        return QString::number(s.codigo);
    case Numero:
        return qs(s.numdisp);
    case Modalidade:
        return qs(s.modalidade);
    case Objeto:
        return qs(s.objeto);
    case Valor:
        return money(s.valor);
    default:
        return {};
    }
}

QVariant WaiverListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const heads[] = {"Código", "N.º Disp./Inexig.", "Modalidade", "Objeto",
                                        "Valor"};
    // Sections outside the column range have no heading.
    return section >= 0 && section < ColumnCount ? qs(heads[section]) : QVariant();
}

WaiverListView::WaiverListView(WaiverListModel* rows, QObject* parent)
    : QSortFilterProxyModel(parent) {
    setSourceModel(rows);
    setSortRole(WaiverListModel::SortRole);
}

int WaiverListView::sourceRow(const QModelIndex& index) const {
    // An invalid index gives -1, the same value a missing row gives in shownRow.
    return index.isValid() ? mapToSource(index).row() : -1;
}

int WaiverListView::shownRow(int sourceRow) const {
    // A source row out of range yields an invalid index, which maps to -1.
    return mapFromSource(sourceModel()->index(sourceRow, 0)).row();
}

WaiverRowsModel::WaiverRowsModel(WaiverRegisterController& controller, Kind kind, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller), kind_(kind) {}

void WaiverRowsModel::refresh() {
    beginResetModel();
    endResetModel();
}

// A default row is added at the end and its index is returned so the view can move to it. The
// controller's mode is not checked here.
int WaiverRowsModel::appendRow() {
    auto& e = controller_.edited();
    const int row = rowCount();
    beginInsertRows({}, row, row);
    if (kind_ == Kind::Items)
        e.items.emplace_back();
    else
        e.certificates.emplace_back();
    endInsertRows();
    return row;
}

void WaiverRowsModel::removeRowAt(int row) {
    // A row out of range is ignored.
    if (row < 0 || row >= rowCount())
        return;
    auto& e = controller_.edited();
    beginRemoveRows({}, row, row);
    if (kind_ == Kind::Items)
        e.items.erase(e.items.begin() + row);
    else
        e.certificates.erase(e.certificates.begin() + row);
    endRemoveRows();
}

// A database column name is mapped to its grid column: "CADPRO" in the items grid gives 2, and an
// unknown name gives -1.
int WaiverRowsModel::columnOf(const std::string& dbColumn) const {
    const int n = columnCount();
    for (int c = 0; c < n; ++c)
        if (dbColumn == (kind_ == Kind::Items ? kItemColumns[c] : kCertificateColumns[c]))
            return c;
    return -1;
}

int WaiverRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // shown() and edited() are the same entry, so rows added through edited() are counted here.
    const auto& e = controller_.shown();
    return static_cast<int>(kind_ == Kind::Items ? e.items.size() : e.certificates.size());
}

int WaiverRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (kind_ == Kind::Items ? 5 : 6);
}

QVariant WaiverRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (kind_ == Kind::Items) {
        const auto& i = controller_.shown().items.at(row);
        switch (index.column()) {
        case 0:
            return integer(i.item);
        case 1:
            return integer(i.codif);
        case 2:
            return qs(i.cadpro);
        case 3:
            return number(i.quant);
        case 4:
            // The edit role gives the plain number, so an editor starts from text that decimalOf
            // can read back; the display role gives the money form.
            return role == Qt::EditRole ? number(i.valorTotal) : money(i.valorTotal);
        default:
            return {};
        }
    }
    const auto& c = controller_.shown().certificates.at(row);
    switch (index.column()) {
    case 0:
        return integer(c.codif);
    case 1:
        return qs(c.ncert);
    case 2:
        return qs(c.tipo);
    case 3:
        return date(c.dtCert);
    case 4:
        return date(c.dtVali);
    case 5:
        return qs(c.especif);
    default:
        return {};
    }
}

bool WaiverRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || controller_.mode() != WaiverMode::Editing)
        return false;
    const auto row = static_cast<std::size_t>(index.row());
    // Every column parses the text afresh. Text that cannot be parsed stores nothing, so typing
    // "abc" under Quantidade clears the quantity instead of keeping the old value.
    const std::string text = ss(value.toString());
    if (kind_ == Kind::Items) {
        auto& i = controller_.edited().items.at(row);
        switch (index.column()) {
        case 0:
            i.item = integerOf(text);
            break;
        case 1:
            i.codif = integerOf(text);
            break;
        case 2:
            // The product code is masked first and then cut to 11 characters, which is the width
            // of the masked form.
            i.cadpro = procurement::cutToWidth(productCode(text), 11);
            break;
        case 3:
            i.quant = decimalOf(text);
            break;
        case 4:
            i.valorTotal = decimalOf(text);
            break;
        default:
            return false;
        }
    } else {
        auto& c = controller_.edited().certificates.at(row);
        switch (index.column()) {
        case 0:
            c.codif = integerOf(text);
            break;
        case 1:
            // The certificate number is trimmed before it is cut, while the kind and the
            // specification keep their spaces.
            c.ncert = procurement::cutToWidth(trim(text), 20);
            break;
        case 2:
            c.tipo = procurement::cutToWidth(text, 30);
            break;
        case 3:
            c.dtCert = Date::parseBrazilian(trim(text));
            break;
        case 4:
            c.dtVali = Date::parseBrazilian(trim(text));
            break;
        case 5:
            c.especif = procurement::cutToWidth(text, 255);
            break;
        default:
            return false;
        }
    }
    // Only the edited cell is reported as changed.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags WaiverRowsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editability follows the controller's mode, so the same grids are read-only while browsing.
    if (controller_.mode() == WaiverMode::Editing)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant WaiverRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    return qs(kind_ == Kind::Items ? kItemHeads[section] : kCertificateHeads[section]);
}

} // namespace tcerj::gui
