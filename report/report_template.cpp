/*
 * Expands the {NAME} placeholders of a band's text into text. Each name is resolved in a fixed
 * order: page number, page count, row count, declared sums, the report's constant values, then the
 * current row's field. Numbers are read in plain or Brazilian notation and written with the
 * NumberFormat the caller passes. A doubled brace stands for a literal brace.
 */
#include "report/report_template.h"

#include <stdexcept>

namespace tcerj::report {

namespace {

// Tries plain notation first and falls back to the Brazilian one; nullopt when the text reads as
// neither.
std::optional<Decimal> parseNumber(const std::string& value) {
    if (auto plain = Decimal::parse(value))
        return plain;
    return Decimal::parseBrazilian(value);
}

// Negative decimals mean the value is printed as it stands. Text that parses as no number also
// passes through unchanged, so a name or code in a constant is never turned into zero.
std::string formatted(const std::string& value, const NumberFormat& format) {
    if (format.decimals < 0)
        return value;
    auto number = parseNumber(value);
    return number ? formatNumber(*number, format) : value;
}

std::string lookUp(const std::string& name, const TemplateContext& context,
                   const NumberFormat& format) {
    // The fixed names are tested first, so a constant or field called PAGE, PAGES or COUNT can
    // never be printed. A constant also hides a table field of the same name.
    if (name == "PAGE")
        return std::to_string(context.page);
    if (name == "PAGES")
        return kPageCountMarker;
    if (name == "COUNT")
        return std::to_string(context.count);
    if (name.starts_with("SUM:")) {
        const std::string sumName = name.substr(4);
        const auto& sums = context.report->sums;
        for (std::size_t i = 0; i < sums.size(); ++i)
            if (sums[i].name == sumName) {
                // A declared sum with no running totals yet (null vector, or one shorter than
                // Report::sums) prints as zero instead of failing.
                Decimal value =
                    context.sums && i < context.sums->size() ? (*context.sums)[i] : Decimal{};
                return formatNumber(value, format);
            }
        throw std::invalid_argument("report sum not declared: " + sumName);
    }
    if (auto found = context.report->values.find(name); found != context.report->values.end())
        return formatted(found->second, format);
    const int field = context.table ? context.table->fieldIndex(name) : -1;
    if (field < 0)
        throw std::invalid_argument("report field not found: " + name);
    // A known field with no current row, or a row index past the table, prints empty; an unknown
    // field has already thrown.
    if (!context.row || *context.row >= context.table->rowCount())
        return {};
    return formatted(context.table->value(*context.row, field), format);
}

} // namespace

std::string expandTemplate(const std::string& text, const TemplateContext& context,
                           const NumberFormat& format) {
    std::string out;
    out.reserve(text.size());
    // Example "{{x}}" gives "{x}": each doubled brace is copied once and its second character
    // skipped. A lone '}' is copied as it is. A name runs to the first '}', so "{}" looks up the
    // empty name and a name can never hold '}'.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const auto close = text.find('}', i + 1);
        if (close == std::string::npos)
            throw std::invalid_argument("report template without closing brace: " + text);
        out += lookUp(text.substr(i + 1, close - i - 1), context, format);
        i = close;
    }
    return out;
}

Decimal numberOf(const std::string& value) {
    return parseNumber(value).value_or(Decimal{});
}

std::string formatNumber(const Decimal& number, const NumberFormat& format) {
    // The sign is decided after rounding to the places shown, so -0.004 at 2 places prints with no
    // sign. A negative number prints its magnitude, with the prefix placed inside the "-" or
    // inside the parentheses.
    const int decimals = format.decimals < 0 ? 2 : format.decimals;
    const bool negative = number.rounded(decimals).isNegative();
    if (negative && format.parenthesesForNegative)
        return "(" + format.prefix + (-number).format(decimals, ',', '.') + ")";
    if (negative)
        return "-" + format.prefix + (-number).format(decimals, ',', '.');
    return format.prefix + number.format(decimals, ',', '.');
}

} // namespace tcerj::report
