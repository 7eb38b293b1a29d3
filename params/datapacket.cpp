/*
 * Implements the in-memory table, whose rows are vectors of cells kept as long as fields_.
 * addField pads every existing row, appendRow sizes new rows and appendLoadedRow resizes loaded
 * ones. setValue and the key lookups convert values with convertToField first, so a stored cell
 * and a searched value meet in the field's type. locate scans rows linearly, while KeyIndex hashes
 * each row's key spelling once for repeated lookups and keeps a pointer to the packet plus row
 * indices into it.
 */
#include "params/datapacket.h"

#include "common/ascii.h"
#include "common/error.h"
#include "params/datapacket_values.h"
#include "params/xml_names.h"

#include <algorithm>
#include <numeric>

namespace tcerj {
namespace {

FieldDef makeField(std::string name, FieldType type) {
    FieldDef f;
    f.name = std::move(name);
    f.type = type;
    return f;
}

} // namespace

// Text means String, WideString, or a Blob whose subtype is Text or WideText in any case; a Blob
// with any other subtype, or none, is binary.
bool FieldDef::isText() const {
    if (type == FieldType::String || type == FieldType::WideString)
        return true;
    return type == FieldType::Blob &&
           (equalsIgnoringCase(subtype, "Text") || equalsIgnoringCase(subtype, "WideText"));
}

bool FieldDef::isBinary() const {
    return type == FieldType::Blob && !isText();
}

// Boolean, the date and time types and blobs are not numeric.
bool FieldDef::isNumeric() const {
    switch (type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32:
    case FieldType::Float:
    case FieldType::Fixed:
    case FieldType::FixedFmt:
        return true;
    default:
        return false;
    }
}

FieldDef stringField(std::string name, int width) {
    auto f = makeField(std::move(name), FieldType::String);
    f.width = width;
    return f;
}
FieldDef integerField(std::string name) {
    return makeField(std::move(name), FieldType::Int32);
}
FieldDef booleanField(std::string name) {
    return makeField(std::move(name), FieldType::Boolean);
}
FieldDef floatField(std::string name) {
    return makeField(std::move(name), FieldType::Float);
}
FieldDef fixedField(std::string name, int precision, int decimals) {
    auto f = makeField(std::move(name), FieldType::Fixed);
    f.width = precision;
    f.decimals = decimals;
    return f;
}
FieldDef dateField(std::string name) {
    return makeField(std::move(name), FieldType::Date);
}
FieldDef dateTimeField(std::string name) {
    return makeField(std::move(name), FieldType::DateTime);
}
FieldDef memoField(std::string name) {
    auto f = makeField(std::move(name), FieldType::Blob);
    f.subtype = "Text";
    return f;
}
FieldDef binaryField(std::string name) {
    auto f = makeField(std::move(name), FieldType::Blob);
    f.subtype = "Binary";
    return f;
}

const Cell& RowRef::operator[](std::string_view field) const {
    return packet_->value(index_, field);
}

const Cell& RowRef::at(std::size_t field) const {
    return packet_->value(index_, field);
}

std::string RowRef::text(std::string_view field) const {
    return packet_->text(index_, field);
}

DataPacket::DataPacket(std::vector<FieldDef> fields) {
    for (auto& f : fields)
        addField(std::move(f));
}

// A name that is not a valid XML name keeps the original as display name, unless one was given,
// and is replaced by xmlSafeName. The duplicate check runs after that: through findField it
// compares both the new name and the new display name with every field's name and display name,
// ignoring case.
void DataPacket::addField(FieldDef field) {
    if (field.name.empty())
        throw UserError("A tabela tem um campo sem nome.");
    if (!isXmlName(field.name)) {
        if (field.displayName.empty())
            field.displayName = field.name;
        field.name = xmlSafeName(field.name);
    }
    if (findField(field.name) || (!field.displayName.empty() && findField(field.displayName)))
        throw UserError("O campo \"" + field.name + "\" aparece duas vezes na tabela.");
    fields_.push_back(std::move(field));
    // Existing rows get a null cell, so every row keeps one cell per field.
    for (auto& r : rows_)
        r.emplace_back();
}

// All names are searched before any display name, so one field's name wins over another field's
// equal display name.
std::optional<std::size_t> DataPacket::findField(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (equalsIgnoringCase(fields_[i].name, name))
            return i;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (!fields_[i].displayName.empty() && equalsIgnoringCase(fields_[i].displayName, name))
            return i;
    return std::nullopt;
}

std::size_t DataPacket::fieldIndex(std::string_view name) const {
    if (const auto i = findField(name))
        return *i;
    throw UserError("A tabela não tem o campo \"" + std::string(name) + "\".");
}

// Splits on semicolons, trims spaces and tabs and skips empty pieces, so "ANO; CODIGO;" gives two
// indices. The loop runs while start is at most the size, so the last piece is read even without a
// trailing semicolon. An unknown name or a list without names is a UserError, so a returned list
// is never empty.
std::vector<std::size_t> DataPacket::fieldList(std::string_view names) const {
    std::vector<std::size_t> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        auto end = names.find(';', start);
        if (end == std::string_view::npos)
            end = names.size();
        const auto name = std::string(trimmed(names.substr(start, end - start), " \t"));
        if (!name.empty())
            out.push_back(fieldIndex(name));
        start = end + 1;
    }
    if (out.empty())
        throw UserError("Nenhum campo informado para a busca.");
    return out;
}

// at() makes an out-of-range row or field index throw std::out_of_range.
const Cell& DataPacket::value(std::size_t row, std::size_t field) const {
    return rows_.at(row).at(field);
}

std::string DataPacket::text(std::size_t row, std::string_view field) const {
    const auto f = fieldIndex(field);
    return displayText(fields_[f], value(row, f));
}

std::size_t DataPacket::appendRow() {
    rows_.emplace_back(fields_.size());
    return rows_.size() - 1;
}

void DataPacket::setValue(std::size_t row, std::size_t field, Cell value) {
    auto& cell = rows_.at(row).at(field);
    // Null skips conversion and always clears the cell; any other value is stored only in its
    // converted form.
    if (!value) {
        cell.reset();
        return;
    }
    auto converted = convertToField(fields_[field], *value);
    if (!converted)
        throw UserError("Valor inválido para o campo \"" + fields_[field].name + "\".");
    cell = std::move(*converted);
}

// Later rows move down by one, so row indices held elsewhere, a KeyIndex's included, stop
// matching.
void DataPacket::deleteRow(std::size_t row) {
    if (row >= rows_.size())
        throw std::out_of_range("linha inexistente");
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

// Missing cells are padded with null and extra ones dropped, keeping one cell per field.
void DataPacket::appendLoadedRow(std::vector<Cell> cells) {
    cells.resize(fields_.size());
    rows_.push_back(std::move(cells));
}

// Returns an empty vector when any value fails to convert. fieldList never yields an empty list,
// so callers recognise that case by the size differing from the field count and report no match.
std::vector<Cell> DataPacket::convertKey(const std::vector<std::size_t>& fields,
                                         const std::vector<Cell>& values) const {
    if (values.size() != fields.size())
        throw UserError("A busca tem " + std::to_string(fields.size()) + " campos e " +
                        std::to_string(values.size()) + " valores.");
    std::vector<Cell> key(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i])
            continue;
        key[i] = convertToField(fields_[fields[i]], *values[i]);
        // A value that cannot be held by the field matches no row; mark it so.
        if (!key[i])
            return {};
    }
    return key;
}

bool DataPacket::rowMatches(std::size_t row, const std::vector<std::size_t>& fields,
                            const std::vector<Cell>& key) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!sameCell(rows_[row][fields[i]], key[i]))
            return false;
    return true;
}

// A linear scan in row order, so the first match is the lowest index.
std::optional<std::size_t> DataPacket::locate(std::string_view keyFields,
                                              const std::vector<Cell>& values) const {
    const auto fields = fieldList(keyFields);
    const auto key = convertKey(fields, values);
    if (key.size() != fields.size())
        return std::nullopt;
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rowMatches(r, fields, key))
            return r;
    return std::nullopt;
}

std::vector<std::size_t> DataPacket::locateAll(std::string_view keyFields,
                                               const std::vector<Cell>& values) const {
    const auto fields = fieldList(keyFields);
    const auto key = convertKey(fields, values);
    std::vector<std::size_t> out;
    if (key.size() != fields.size())
        return out;
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rowMatches(r, fields, key))
            out.push_back(r);
    return out;
}

std::vector<std::size_t> DataPacket::orderedBy(std::string_view fields) const {
    const auto keys = fieldList(fields);
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // compareCells runs field by field and the first nonzero result decides; stable_sort keeps
    // fully equal rows in their original order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (const auto f : keys) {
            const int c = compareCells(rows_[a][f], rows_[b][f]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    return order;
}

std::vector<std::size_t> DataPacket::rowsWhere(const RowPredicate& accept) const {
    std::vector<std::size_t> out;
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (accept(row(r)))
            out.push_back(r);
    return out;
}

// The copy gets the same fields and dataset attributes, plus its own copies of the accepted rows.
DataPacket DataPacket::filtered(const RowPredicate& accept) const {
    DataPacket out;
    out.fields_ = fields_;
    out.params_ = params_;
    for (const auto r : rowsWhere(accept))
        out.rows_.push_back(rows_[r]);
    return out;
}

KeyIndex::KeyIndex(const DataPacket& packet, std::string_view keyFields)
    : packet_(&packet), fields_(packet.fieldList(keyFields)) {
    // Rows are scanned in order, so each bucket lists its row indices in ascending order and find
    // returns the lowest matching row.
    for (std::size_t r = 0; r < packet.rowCount(); ++r) {
        std::vector<Cell> cells;
        cells.reserve(fields_.size());
        for (const auto f : fields_)
            cells.push_back(packet.value(r, f));
        rows_[keyOf(cells)].push_back(r);
    }
}

// Every value of a field type has exactly one XML spelling (decimals in shortest form), so
// the spelling, length-prefixed, is a key that equal values share.
std::string KeyIndex::keyOf(const std::vector<Cell>& cells) const {
    // Length prefixes keep concatenated keys apart: "1","12" becomes "1:12:12" and "11","2"
    // becomes "2:111:2". A null is "N;", which no prefixed entry can produce because those begin
    // with a digit.
    std::string key;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) {
            key += "N;";
            continue;
        }
        const auto& field = packet_->fields()[fields_[i]];
        std::string text = formatXmlValue(field, *cells[i]);
        // Negative zero is spelled as zero so that both fall in the same bucket.
        if (text == "-0")
            text = "0";
        key += std::to_string(text.size()) + ":" + text;
    }
    return key;
}

// Converts each value to its field's type before building the key, as the stored cells were. A
// value that does not convert, or a key absent from the map, returns the shared empty vector. The
// returned reference lives only as long as this index.
const std::vector<std::size_t>& KeyIndex::findAll(const std::vector<Cell>& values) const {
    static const std::vector<std::size_t> kNone;
    if (values.size() != fields_.size())
        throw UserError("A busca tem " + std::to_string(fields_.size()) + " campos e " +
                        std::to_string(values.size()) + " valores.");
    std::vector<Cell> key(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i])
            continue;
        key[i] = convertToField(packet_->fields()[fields_[i]], *values[i]);
        if (!key[i])
            return kNone;
    }
    const auto it = rows_.find(keyOf(key));
    return it == rows_.end() ? kNone : it->second;
}

// The lowest matching row index, or nothing when no row matches.
std::optional<std::size_t> KeyIndex::find(const std::vector<Cell>& values) const {
    const auto& rows = findAll(values);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace tcerj
