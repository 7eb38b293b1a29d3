// The in-memory table of the data-access layer: typed fields, rows of nullable values and
// the dataset attributes that must survive a load and a save. The court's parameter
// tables, the relationship work files and the error log all travel in this shape.
#pragma once

#include "common/date.h"
#include "common/decimal.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace tcerj {

enum class FieldType {
    String,      // "string": ANSI text, width in characters
    WideString,  // "string.uni"
    Int8,        // "i1"
    Int16,       // "i2"
    Int32,       // "i4"
    Int64,       // "i8"
    UInt8,       // "ui1"
    UInt16,      // "ui2"
    UInt32,      // "ui4"
    Boolean,     // "boolean"
    Float,       // "r8"
    Fixed,       // "fixed": BCD, width = precision
    FixedFmt,    // "fixedFMT"
    Date,        // "date"
    Time,        // "time"
    DateTime,    // "dateTime"
    SqlDateTime, // "SQLdateTime"
    Blob,        // "bin.hex": memo text when the subtype says so, raw bytes otherwise
};

struct TimeOfDay {
    std::int32_t msecOfDay = 0; // 0 .. 86'399'999
    friend auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

// A field value. Text (strings and memo text) is UTF-8; a binary blob keeps its raw bytes
// in the string. Integers of every width are held as int64.
using Value =
    std::variant<std::string, std::int64_t, bool, double, Decimal, Date, TimeOfDay, DateTime>;

// A cell of a row: empty means null, which is not the same as an empty string.
using Cell = std::optional<Value>;

// Name/value pairs in file order (dataset attributes, extra field attributes).
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct FieldDef {
    std::string name;        // attrname: an XML name; lookups ignore case
    std::string displayName; // fieldname, when the file gives one
    FieldType type = FieldType::String;
    int width = 0;       // strings: characters; fixed: precision; 0 when not declared
    int decimals = 0;    // fixed: scale
    std::string subtype; // "Text", "Binary", "Autoinc", "Money", "FixedChar", ...
    bool required = false;
    bool readonly = false;
    Attributes extraAttributes;     // other FIELD attributes, written back as read
    std::vector<Attributes> params; // child PARAM elements (e.g. ORIGIN), written back

    bool isText() const;   // strings and text memos
    bool isBinary() const; // blobs that are not text
    bool isNumeric() const;
};

FieldDef stringField(std::string name, int width);
FieldDef integerField(std::string name); // "i4"
FieldDef booleanField(std::string name);
FieldDef floatField(std::string name);
FieldDef fixedField(std::string name, int precision, int decimals);
FieldDef dateField(std::string name);
FieldDef dateTimeField(std::string name);
FieldDef memoField(std::string name);   // text blob
FieldDef binaryField(std::string name); // binary blob

class DataPacket;

// Read access to one row by field name (names ignore case).
class RowRef {
public:
    RowRef(const DataPacket& packet, std::size_t index) : packet_(&packet), index_(index) {}

    std::size_t index() const { return index_; }
    const Cell& operator[](std::string_view field) const;
    const Cell& at(std::size_t field) const;
    bool isNull(std::string_view field) const { return !(*this)[field].has_value(); }
    // Display text; empty for null.
    std::string text(std::string_view field) const;

private:
    const DataPacket* packet_;
    std::size_t index_;
};

using RowPredicate = std::function<bool(const RowRef&)>;

class DataPacket {
public:
    DataPacket() = default;
    explicit DataPacket(std::vector<FieldDef> fields);

    // Fields, in file order.
    const std::vector<FieldDef>& fields() const { return fields_; }
    std::size_t fieldCount() const { return fields_.size(); }
    // Adds a field at the end; existing rows get null in it. A name that cannot be an XML
    // attribute name becomes the display name and a safe name is made for it.
    void addField(FieldDef field);
    // Field names (then display names) are matched without regard to case.
    std::optional<std::size_t> findField(std::string_view name) const;
    // As findField, but a missing field is a UserError.
    std::size_t fieldIndex(std::string_view name) const;
    const FieldDef& field(std::string_view name) const { return fields_[fieldIndex(name)]; }
    // "ANO;CODIGO;foncodigo2" -> field indices; UserError for an unknown name.
    std::vector<std::size_t> fieldList(std::string_view names) const;

    // Dataset attributes kept for the save (LCID, DEFAULT_ORDER, PRIMARY_KEY,
    // AUTOINCVALUE, ...). The change log is not one of them: a loaded packet holds the
    // current rows only.
    Attributes& params() { return params_; }
    const Attributes& params() const { return params_; }

    std::size_t rowCount() const { return rows_.size(); }
    RowRef row(std::size_t index) const { return RowRef(*this, index); }
    const Cell& value(std::size_t row, std::size_t field) const;
    const Cell& value(std::size_t row, std::string_view field) const {
        return value(row, fieldIndex(field));
    }
    std::string text(std::size_t row, std::string_view field) const;

    // A new row at the end with every field null; returns its index.
    std::size_t appendRow();
    // Stores the value converted to the field's type; a value that does not convert is
    // a UserError naming the field. Null is always accepted.
    void setValue(std::size_t row, std::size_t field, Cell value);
    void setValue(std::size_t row, std::string_view field, Cell value) {
        setValue(row, fieldIndex(field), std::move(value));
    }
    void deleteRow(std::size_t row);
    void clearRows() { rows_.clear(); }

    // The first row (in row order) whose key fields hold exactly these values, each
    // converted to its field's type first; null matches null only.
    std::optional<std::size_t> locate(std::string_view keyFields,
                                      const std::vector<Cell>& values) const;
    std::vector<std::size_t> locateAll(std::string_view keyFields,
                                       const std::vector<Cell>& values) const;
    // Row indices ordered by the fields (nulls first, ties keep row order).
    std::vector<std::size_t> orderedBy(std::string_view fields) const;
    // Row indices, in row order, of the rows the predicate accepts.
    std::vector<std::size_t> rowsWhere(const RowPredicate& accept) const;
    // A copy holding only the rows the predicate accepts.
    DataPacket filtered(const RowPredicate& accept) const;

    // For the readers: a row whose cells already have the field types, one per field.
    void appendLoadedRow(std::vector<Cell> cells);

private:
    std::vector<Cell> convertKey(const std::vector<std::size_t>& fields,
                                 const std::vector<Cell>& values) const;
    bool rowMatches(std::size_t row, const std::vector<std::size_t>& fields,
                    const std::vector<Cell>& key) const;

    std::vector<FieldDef> fields_;
    Attributes params_;
    std::vector<std::vector<Cell>> rows_;
};

// A hash index over key fields for repeated exact lookups (the generation looks up every
// record's code). It is a snapshot: rebuild it after the rows change.
class KeyIndex {
public:
    KeyIndex(const DataPacket& packet, std::string_view keyFields);
    std::optional<std::size_t> find(const std::vector<Cell>& values) const;
    const std::vector<std::size_t>& findAll(const std::vector<Cell>& values) const;

private:
    std::string keyOf(const std::vector<Cell>& cells) const;

    const DataPacket* packet_;
    std::vector<std::size_t> fields_;
    std::unordered_map<std::string, std::vector<std::size_t>> rows_;
};

} // namespace tcerj
