// One record being built: a value for each field of its layout, set by name.
#pragma once

#include "db/result_set.h"
#include "sigfis/layout.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::sigfis {

class Record {
public:
    explicit Record(const FileLayout& layout);

    const FileLayout& layout() const { return *layout_; }
    Record& set(std::string_view field, FieldValue value);
    Record& set(std::string_view field, std::string value) {
        return set(field, FieldValue(std::move(value)));
    }
    Record& set(std::string_view field, std::string_view value) {
        return set(field, FieldValue(std::string(value)));
    }
    Record& set(std::string_view field, const char* value) {
        return set(field, FieldValue(std::string(value)));
    }
    Record& set(std::string_view field, Decimal value) { return set(field, FieldValue(value)); }
    Record& set(std::string_view field, Date value) { return set(field, FieldValue(value)); }
    // An integer goes in as its plain digits.
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool> &&
             !std::same_as<Integer, char>) Record& set(std::string_view field, Integer value) {
        return set(field, FieldValue(std::to_string(value)));
    }
    // NULL (nullopt) leaves the field empty.
    Record& set(std::string_view field, std::optional<std::string> value);
    Record& set(std::string_view field, std::optional<Decimal> value);
    Record& set(std::string_view field, std::optional<Date> value);

    Record& setAt(std::size_t index, FieldValue value) {
        values_[index] = std::move(value);
        return *this;
    }
    const FieldValue& value(std::size_t index) const { return values_[index]; }
    void clear();

    // The whole line, checked: exactly the layout's length and no line break. A record
    // that breaks its layout is a fault of the program, never written.
    std::string render() const;

private:
    const FileLayout* layout_;
    std::vector<FieldValue> values_;
};

// The columns of a query that fill a layout's fields with no work of the row function: each
// named field takes the column of its own name (or the column it names with `from`), read by
// the field's format — text for text and digit fields, an exact number for amounts, a date
// for dates; NULL leaves the field empty. Columns are resolved once per query, by name, so
// each row costs only the reads.
class ColumnCopy {
public:
    // Throws std::logic_error when a field names a column the query lacks.
    ColumnCopy(const FileLayout& layout, const db::ResultSet& row);
    void apply(const db::ResultSet& row, Record& record) const;

private:
    enum class Read { Text, Number, Date };
    struct Source {
        std::size_t field;
        std::size_t column;
        Read read;
    };
    std::vector<Source> sources_;
};

} // namespace tcerj::sigfis
