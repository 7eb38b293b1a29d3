// One record being built: a value for each field of its layout, set by name.
#pragma once

#include "sigfis/layout.h"

namespace tcerj::sigfis {

class Record {
public:
    explicit Record(const FileLayout& layout);

    const FileLayout& layout() const { return *layout_; }
    Record& set(std::string_view field, FieldValue value);
    Record& set(std::string_view field, std::optional<std::string> value);
    Record& set(std::string_view field, std::optional<Decimal> value);
    Record& set(std::string_view field, std::optional<Date> value);
    Record& set(std::string_view field, const char* value) {
        return set(field, FieldValue(std::string(value)));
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

} // namespace tcerj::sigfis
