// A SIGFIS file's record layout, declared as data: each field's name, width and how its
// text is made. One record writer builds every record from a layout, so no writer pads or
// cuts by hand and every record has exactly its layout's length.
#pragma once

#include "common/date.h"
#include "common/decimal.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tcerj::sigfis {

// How a field's text is made from its value (the names of the field routines).
enum class Format {
    DigitsPadLeft, // digits right-justified with spaces, first digits kept
    ZeroFill,      // digits right-justified with zeros, last digits kept
    PadRight,      // text left-justified, cut at the width
    CleanText,     // CleanText, then PadRight
    Amount,        // hundredths, zero-filled, leading "-" when negative; null is zero
    Date,          // ddmmyyyy, spaces for a null or zero date
    Blank,         // the width in spaces
    Constant,      // the layout's text, PadRight
};

struct FieldLayout {
    std::string name;
    int width = 0;
    Format format = Format::PadRight;
    std::string constant; // Constant only
    // The query column the field is copied from before the row function runs; empty means
    // the column of the field's own name, when the query has one.
    std::string column;

    // The field is copied from that column instead of the one of its own name.
    FieldLayout from(std::string sourceColumn) && {
        column = std::move(sourceColumn);
        return std::move(*this);
    }
};

// The value a writer gives a field: nothing (NULL), text, an exact number or a date.
using FieldValue = std::variant<std::monostate, std::string, Decimal, Date>;

class FileLayout {
public:
    FileLayout(std::string fileName, int recordLength, std::initializer_list<FieldLayout> fields);

    const std::string& fileName() const { return fileName_; }
    int recordLength() const { return recordLength_; }
    const std::vector<FieldLayout>& fields() const { return fields_; }
    // Index of the field of that name; throws std::logic_error for an unknown name.
    std::size_t indexOf(std::string_view name) const;
    // The 1-based column where the field at that index begins in a record.
    int firstColumn(std::size_t index) const;

private:
    std::string fileName_;
    int recordLength_;
    std::vector<FieldLayout> fields_;
};

// Field builders, so that a layout reads like the court's table.
FieldLayout digits(std::string name, int width);
FieldLayout zeros(std::string name, int width);
FieldLayout text(std::string name, int width);
FieldLayout clean(std::string name, int width);
FieldLayout amount(std::string name, int width);
FieldLayout date(std::string name, int width = 8);
FieldLayout blank(int width);
FieldLayout constant(std::string value, int width);

// The field's text, exactly `width` characters. Line breaks inside a text never reach the
// file: they become spaces before the field is made.
std::string formatField(const FieldLayout& field, const FieldValue& value);

} // namespace tcerj::sigfis
