/*
 * Builds the fixed-width text of SIGFIS records. FileLayout holds an ordered list of FieldLayout
 * values and checks, when it is built, that their widths add up to the record length. formatField
 * turns one field's value into text according to the field's Format. The builder functions fill a
 * FieldLayout with a format and leave its constant and column empty. The helpers in the unnamed
 * namespace convert the FieldValue variant into the text, amount or date each format needs before
 * the shared routines pad or cut it.
 */
#include "sigfis/layout.h"

#include "common/date_routines.h"
#include "common/field_fill.h"
#include "common/number_format.h"
#include "common/text_filters.h"

#include <numeric>
#include <stdexcept>

namespace tcerj::sigfis {
namespace {

// A NULL value gives empty text, and so does a zero date, instead of a formatted zero date.
std::string asText(const FieldValue& value) {
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    if (const auto* d = std::get_if<Decimal>(&value))
        return d->toPlainString();
    if (const auto* dt = std::get_if<Date>(&value))
        return dt->isZero() ? std::string() : dt->toBrazilian();
    return {};
}

// Only printable characters reach a court file: a control character becomes a space, and a
// line break between words leaves one space.
std::string printable(const std::string& text) {
    return lineBreaksAsSpaces(controlCharsAsSpaces(text));
}

// An amount may arrive as a Decimal or as text; text is trimmed before parsing. A date or NULL
// gives nothing.
std::optional<Decimal> asAmount(const FieldValue& value) {
    if (const auto* d = std::get_if<Decimal>(&value))
        return *d;
    if (const auto* s = std::get_if<std::string>(&value))
        return Decimal::parse(trim(*s));
    return std::nullopt;
}

// Only a Date alternative counts: a date held as text gives nothing, the same as NULL.
std::optional<Date> asDate(const FieldValue& value) {
    if (const auto* d = std::get_if<Date>(&value))
        return *d;
    return std::nullopt;
}

} // namespace

FileLayout::FileLayout(std::string fileName, int recordLength,
                       std::initializer_list<FieldLayout> fields)
    : fileName_(std::move(fileName)), recordLength_(recordLength), fields_(fields) {
    // Checking the sum of widths here makes a wrongly declared layout fail when it is constructed,
    // not when records are written: fields of widths 3, 5 and 2 need a record length of 10, and 11
    // throws logic_error.
    const int total = std::accumulate(fields_.begin(), fields_.end(), 0,
                                      [](int sum, const FieldLayout& f) { return sum + f.width; });
    if (total != recordLength_)
        throw std::logic_error("layout de " + fileName_ + ": campos somam " +
                               std::to_string(total) + ", registro declarado com " +
                               std::to_string(recordLength_));
}

std::size_t FileLayout::indexOf(std::string_view name) const {
    // This linear search returns the first field with a matching name, so a later field with the
    // same name is never found.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name)
            return i;
    throw std::logic_error("layout de " + fileName_ + " sem o campo " + std::string(name));
}

int FileLayout::firstColumn(std::size_t index) const {
    // Adds to 1 the widths of the fields before the index: widths 3 and 5 put field 2 at column 9.
    // An index past the end stops at the last field, which gives the record length plus 1.
    int column = 1;
    for (std::size_t i = 0; i < index && i < fields_.size(); ++i)
        column += fields_[i].width;
    return column;
}

FieldLayout digits(std::string name, int width) {
    // Every builder leaves constant and column empty; from() can set the column afterwards.
    return {std::move(name), width, Format::DigitsPadLeft, {}, {}};
}
FieldLayout zeros(std::string name, int width) {
    return {std::move(name), width, Format::ZeroFill, {}, {}};
}
FieldLayout text(std::string name, int width) {
    return {std::move(name), width, Format::PadRight, {}, {}};
}
FieldLayout clean(std::string name, int width) {
    return {std::move(name), width, Format::CleanText, {}, {}};
}
FieldLayout amount(std::string name, int width) {
    return {std::move(name), width, Format::Amount, {}, {}};
}
FieldLayout date(std::string name, int width) {
    return {std::move(name), width, Format::Date, {}, {}};
}
FieldLayout blank(int width) {
    return {"", width, Format::Blank, {}, {}};
}
FieldLayout constant(std::string value, int width) {
    // The only builder that fills constant; like blank, it produces a field with no name.
    return {"", width, Format::Constant, std::move(value), {}};
}

std::string formatField(const FieldLayout& field, const FieldValue& value) {
    const int w = field.width;
    switch (field.format) {
    case Format::DigitsPadLeft:
        return digitsPadLeft(asText(value), w);
    case Format::ZeroFill:
        return zeroFill(asText(value), w);
    case Format::PadRight:
        // Text formats pass through printable before padding, so control characters and line
        // breaks become spaces. CleanText then applies cleanText to the already printable text.
        return padRight(w, printable(asText(value)));
    case Format::CleanText:
        return padRight(w, cleanText(printable(asText(value))));
    case Format::Amount:
        return amountText(asAmount(value), w);
    case Format::Date:
        return dateField(asDate(value), w);
    case Format::Blank:
        return spaces(w);
    case Format::Constant:
        return padRight(w, printable(field.constant));
    }
    // Reached only for a Format value outside the enumerators; it gives spaces, as Blank does.
    return spaces(w);
}

} // namespace tcerj::sigfis
