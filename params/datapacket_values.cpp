/*
 * Converts cell values between the Value variant and three other forms: the XML form's text,
 * display text for users and the value a given field type holds. kTypeNames maps each FieldType to
 * its XML type name in both directions. formatXmlValue and parseXmlValue mirror each other: dates
 * as yyyymmdd, times as hh:nn:ss with milliseconds glued on, date-times joined by T, decimals as
 * plain text and binary blobs as base64. convertToField sends text through parseXmlValue and other
 * values through per-type rules. sameCell and compareCells give null cells, NaN and decimals their
 * own rules.
 */
#include "params/datapacket_values.h"

#include "common/ascii.h"
#include "common/utf8.h"
#include "params/base64.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tcerj {
namespace {

struct TypeName {
    FieldType type;
    std::string_view name;
};

// fieldTypeFromXmlName takes the first case-insensitive match, and xmlTypeName the first entry for
// a type. Each type appears once.
constexpr std::array<TypeName, 18> kTypeNames = {{
    {FieldType::String, "string"},
    {FieldType::WideString, "string.uni"},
    {FieldType::Int8, "i1"},
    {FieldType::Int16, "i2"},
    {FieldType::Int32, "i4"},
    {FieldType::Int64, "i8"},
    {FieldType::UInt8, "ui1"},
    {FieldType::UInt16, "ui2"},
    {FieldType::UInt32, "ui4"},
    {FieldType::Boolean, "boolean"},
    {FieldType::Float, "r8"},
    {FieldType::Fixed, "fixed"},
    {FieldType::FixedFmt, "fixedFMT"},
    {FieldType::Date, "date"},
    {FieldType::Time, "time"},
    {FieldType::DateTime, "dateTime"},
    {FieldType::SqlDateTime, "SQLdateTime"},
    {FieldType::Blob, "bin.hex"},
}};

struct IntRange {
    std::int64_t min;
    std::int64_t max;
};

// Bounds of each integer FieldType; none for other types. UInt32's upper bound still fits in
// int64.
std::optional<IntRange> intRange(FieldType type) {
    switch (type) {
    case FieldType::Int8:
        return IntRange{-128, 127};
    case FieldType::Int16:
        return IntRange{-32768, 32767};
    case FieldType::Int32:
        return IntRange{std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max()};
    case FieldType::Int64:
        return IntRange{std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max()};
    case FieldType::UInt8:
        return IntRange{0, 255};
    case FieldType::UInt16:
        return IntRange{0, 65535};
    case FieldType::UInt32:
        return IntRange{0, 4294967295LL};
    default:
        return std::nullopt;
    }
}

// The integer as a value of an integer field type; none when absent or out of its range.
std::optional<Value> integerValueOf(FieldType type, std::optional<std::int64_t> v) {
    const auto range = intRange(type);
    if (!v || !range || *v < range->min || *v > range->max)
        return std::nullopt;
    return Value(*v);
}

// from_chars takes a leading '-' but not '+' or spaces. The whole text must be consumed, and a
// value beyond int64 fails with an error, so it gives none.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t v = 0;
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return v;
}

// Fixed-width run of digits at text[pos..pos+n).
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t n) {
    if (pos + n > text.size())
        return std::nullopt;
    // Callers ask for at most 4 digits, so v cannot overflow an int.
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

std::optional<Date> parseCompactDate(std::string_view text) {
    if (text.size() != 8)
        return std::nullopt;
    const auto y = digits(text, 0, 4);
    const auto m = digits(text, 4, 2);
    const auto d = digits(text, 6, 2);
    if (!y || !m || !d)
        return std::nullopt;
    // Whether the month and day form a real date is left to Date::make.
    return Date::make(*y, *m, *d);
}

// "hh:nn:ss" with an optional "mmm" glued to the seconds.
std::optional<TimeOfDay> parseClock(std::string_view text) {
    if (text.size() != 8 && text.size() != 11)
        return std::nullopt;
    if (text[2] != ':' || text[5] != ':')
        return std::nullopt;
    const auto h = digits(text, 0, 2);
    const auto n = digits(text, 3, 2);
    const auto s = digits(text, 6, 2);
    const auto ms = text.size() == 11 ? digits(text, 8, 3) : std::optional<int>(0);
    if (!h || !n || !s || !ms || *h > 23 || *n > 59 || *s > 59)
        return std::nullopt;
    // For example, "13:05:09123" gives ((13 × 60 + 5) × 60 + 9) × 1000 + 123 = 47,109,123 ms.
    return TimeOfDay{((*h * 60 + *n) * 60 + *s) * 1000 + *ms};
}

std::optional<DateTime> parseCompactDateTime(std::string_view text) {
    // Text shorter than 8 characters gives a shorter substring, which parseCompactDate rejects.
    // Past that point text[8] exists whenever the size is not exactly 8.
    const auto date = parseCompactDate(text.substr(0, 8));
    if (!date)
        return std::nullopt;
    if (text.size() == 8)
        return DateTime{*date, 0};
    if (text[8] != 'T')
        return std::nullopt;
    const auto clock = parseClock(text.substr(9));
    if (!clock)
        return std::nullopt;
    return DateTime{*date, clock->msecOfDay};
}

std::string compactDate(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

// A msSeparator of 0 glues the milliseconds to the seconds, as the XML form does. Hours are not
// wrapped at 24.
std::string clockText(std::int32_t msecOfDay, bool withMillis, char msSeparator) {
    const int ms = msecOfDay % 1000;
    const int s = msecOfDay / 1000 % 60;
    const int n = msecOfDay / 60000 % 60;
    const int h = msecOfDay / 3600000;
    char buf[24];
    if (withMillis && msSeparator)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d%c%03d", h, n, s, msSeparator, ms);
    else if (withMillis)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d%03d", h, n, s, ms);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, n, s);
    return buf;
}

bool isBoolText(std::string_view text, bool& value) {
    if (equalsIgnoringCase(text, "TRUE")) {
        value = true;
        return true;
    }
    if (equalsIgnoringCase(text, "FALSE")) {
        value = false;
        return true;
    }
    return false;
}

// Decimal places of the value once trailing zeros are dropped.
int significantScale(const Decimal& d) {
    // For example, units 12300 at scale 4 (1.2300) gives 2.
    int scale = d.scale();
    Int128 u = d.units();
    while (scale > 0 && u % 10 == 0) {
        u /= 10;
        --scale;
    }
    return scale;
}

bool validText(std::string_view text) {
    // Text cells must be valid UTF-8 with no NUL.
    return text.find('\0') == std::string_view::npos && utf8::isValid(text);
}

// A Decimal counts only when no nonzero fraction remains. A double counts only when it is finite
// and whole and lies within ±9e18, which keeps the cast inside int64.
std::optional<std::int64_t> integralValue(const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i;
    if (const auto* d = std::get_if<Decimal>(&value)) {
        if (significantScale(*d) != 0)
            return std::nullopt;
        const Int128 u = d->scaledUnits(0);
        if (u < std::numeric_limits<std::int64_t>::min() ||
            u > std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (const auto* f = std::get_if<double>(&value)) {
        if (!std::isfinite(*f) || std::trunc(*f) != *f || std::fabs(*f) > 9.0e18)
            return std::nullopt;
        return static_cast<std::int64_t>(*f);
    }
    return std::nullopt;
}

} // namespace

std::string_view xmlTypeName(FieldType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type)
            return t.name;
    // A type missing from kTypeNames is written as a plain string.
    return "string";
}

std::optional<FieldType> fieldTypeFromXmlName(std::string_view name) {
    for (const auto& t : kTypeNames)
        if (equalsIgnoringCase(t.name, name))
            return t.type;
    return std::nullopt;
}

// Like the layer's float text: plain digits from 1E-4 up to 15 integer digits, "1.5E20"
// style outside that range, and always the shortest digits that read back exactly.
std::string formatDouble(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Zero is handled here so that −0 keeps its sign; the digit path below assumes a nonzero
    // value.
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // Scientific to_chars gives the shortest digits that read back to the same double; the code
    // below only moves the decimal point.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    // sci = [-]d[.ddd]e(+|-)xx
    const bool negative = sci[0] == '-';
    const auto e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // For example, 123.45 gives digits 12345 with exponent 2, so "123.45". 1.5e3 pads to "1500".
    // 1.2e-4 gives "0." + "000" + "12". 1e20 falls outside the range and becomes "1E20".
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (exponent + 1 >= count) {
            out += digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                   digits.substr(static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (count > 1)
        out += "." + digits.substr(1);
    return out + "E" + std::to_string(exponent);
}

std::optional<double> parseDouble(std::string_view text) {
    // These case-insensitive spellings are the ones formatDouble writes for NaN and infinities.
    if (equalsIgnoringCase(text, "NAN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (equalsIgnoringCase(text, "INF"))
        return std::numeric_limits<double>::infinity();
    if (equalsIgnoringCase(text, "-INF"))
        return -std::numeric_limits<double>::infinity();
    if (text.empty())
        return std::nullopt;
    // from_chars would take "inf"/"nan" spellings and hex; keep to plain decimal numbers.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    double v = 0;
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return v;
}

// A string is base64-encoded only for binary fields. Times always carry three glued millisecond
// digits, and a DateTime at midnight is written as its date alone.
std::string formatXmlValue(const FieldDef& field, const Value& value) {
    struct Visitor {
        const FieldDef& field;
        std::string operator()(const std::string& s) const {
            return field.isBinary() ? base64::encode(s) : s;
        }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "TRUE" : "FALSE"; }
        std::string operator()(double d) const { return formatDouble(d); }
        std::string operator()(const Decimal& d) const { return d.toPlainString(); }
        std::string operator()(const Date& d) const { return compactDate(d); }
        std::string operator()(const TimeOfDay& t) const { return clockText(t.msecOfDay, true, 0); }
        std::string operator()(const DateTime& dt) const {
            if (dt.msecOfDay == 0)
                return compactDate(dt.date);
            return compactDate(dt.date) + "T" + clockText(dt.msecOfDay, true, 0);
        }
    };
    return std::visit(Visitor{field}, value);
}

// Returns none when the text does not fit the field's type or range. Strings and non-binary blobs
// keep the text as it is, and binary blobs need valid base64.
std::optional<Value> parseXmlValue(const FieldDef& field, std::string_view text) {
    switch (field.type) {
    case FieldType::String:
    case FieldType::WideString:
        return Value(std::string(text));
    case FieldType::Blob:
        if (field.isBinary()) {
            auto bytes = base64::decode(text);
            if (!bytes)
                return std::nullopt;
            return Value(std::move(*bytes));
        }
        return Value(std::string(text));
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32: {
        return integerValueOf(field.type, parseInteger(text));
    }
    case FieldType::Boolean: {
        bool b = false;
        if (!isBoolText(text, b))
            return std::nullopt;
        return Value(b);
    }
    case FieldType::Float: {
        const auto d = parseDouble(text);
        if (!d)
            return std::nullopt;
        return Value(*d);
    }
    case FieldType::Fixed:
    case FieldType::FixedFmt: {
        // Decimals must use '.', so text written with a decimal comma is rejected.
        if (text.find(',') != std::string_view::npos)
            return std::nullopt;
        const auto d = Decimal::parse(text);
        if (!d)
            return std::nullopt;
        return Value(*d);
    }
    case FieldType::Date: {
        const auto d = parseCompactDate(text);
        if (!d)
            return std::nullopt;
        return Value(*d);
    }
    case FieldType::Time: {
        const auto t = parseClock(text);
        if (!t)
            return std::nullopt;
        return Value(*t);
    }
    case FieldType::DateTime:
    case FieldType::SqlDateTime: {
        const auto dt = parseCompactDateTime(text);
        if (!dt)
            return std::nullopt;
        return Value(*dt);
    }
    }
    // Reached only for a type value outside the listed cases.
    return std::nullopt;
}

// Text for users: an empty cell shows nothing, booleans show "Sim" or "Não", numbers use a decimal
// comma and binary cells show only their byte count.
std::string displayText(const FieldDef& field, const Cell& cell) {
    if (!cell)
        return {};
    struct Visitor {
        const FieldDef& field;
        std::string operator()(const std::string& s) const {
            if (field.isBinary())
                return "(binário, " + std::to_string(s.size()) + " bytes)";
            return s;
        }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "Sim" : "Não"; }
        std::string operator()(double d) const {
            std::string s = formatDouble(d);
            for (char& c : s)
                if (c == '.')
                    c = ',';
            return s;
        }
        std::string operator()(const Decimal& d) const {
            // A decimal shows at least the field's decimals and never cuts its significant digits.
            // For example, with decimals 2, 1.5 shows as "1,50" and 1.125 as "1,125"; places are
            // capped at kMaxScale.
            const int places = std::max(field.decimals, significantScale(d));
            return d.format(std::min(places, Decimal::kMaxScale), ',');
        }
        std::string operator()(const Date& d) const { return d.toBrazilian(); }
        std::string operator()(const TimeOfDay& t) const {
            // Milliseconds are shown only when nonzero, after a comma.
            return clockText(t.msecOfDay, t.msecOfDay % 1000 != 0, ',');
        }
        std::string operator()(const DateTime& dt) const {
            if (dt.msecOfDay == 0)
                return dt.date.toBrazilian();
            return dt.date.toBrazilian() + " " +
                   clockText(dt.msecOfDay, dt.msecOfDay % 1000 != 0, ',');
        }
    };
    return std::visit(Visitor{field}, *cell);
}

// Binary fields take only strings. Text fields take any value, formatted as in XML and then
// checked by validText. Other fields parse strings as XML text; non-string values go through the
// per-type rules below, and a value that cannot be converted gives none.
std::optional<Value> convertToField(const FieldDef& field, const Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (field.isBinary())
        return text ? std::optional<Value>(value) : std::nullopt;
    if (field.isText()) {
        std::string s = text ? *text : formatXmlValue(field, value);
        if (!validText(s))
            return std::nullopt;
        return Value(std::move(s));
    }
    if (text)
        return parseXmlValue(field, *text);

    switch (field.type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32: {
        return integerValueOf(field.type, integralValue(value));
    }
    case FieldType::Boolean:
        if (std::holds_alternative<bool>(value))
            return value;
        // Only 0 and 1 become booleans.
        if (const auto* i = std::get_if<std::int64_t>(&value); i && (*i == 0 || *i == 1))
            return Value(*i == 1);
        return std::nullopt;
    case FieldType::Float:
        if (std::holds_alternative<double>(value))
            return value;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return Value(static_cast<double>(*i));
        if (const auto* d = std::get_if<Decimal>(&value)) {
            // The decimal's plain text is parsed as a double, giving the double nearest to that
            // text.
            const auto f = parseDouble(d->toPlainString());
            return f ? std::optional<Value>(Value(*f)) : std::nullopt;
        }
        return std::nullopt;
    case FieldType::Fixed:
    case FieldType::FixedFmt:
        if (std::holds_alternative<Decimal>(value))
            return value;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return Value(Decimal(*i));
        if (const auto* f = std::get_if<double>(&value)) {
            if (!std::isfinite(*f))
                return std::nullopt;
            char buf[64];
            // Fixed notation writes the double's shortest round-trip digits without an exponent,
            // for example 0.1 as "0.1", which Decimal::parse then reads.
            const auto r = std::to_chars(buf, buf + sizeof buf, *f, std::chars_format::fixed);
            if (r.ec != std::errc())
                return std::nullopt;
            const auto d =
                Decimal::parse(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
            return d ? std::optional<Value>(Value(*d)) : std::nullopt;
        }
        return std::nullopt;
    case FieldType::Date:
        if (std::holds_alternative<Date>(value))
            return value;
        // A DateTime becomes a Date only at midnight, so no time of day is lost.
        if (const auto* dt = std::get_if<DateTime>(&value); dt && dt->msecOfDay == 0)
            return Value(dt->date);
        return std::nullopt;
    case FieldType::DateTime:
    case FieldType::SqlDateTime:
        if (std::holds_alternative<DateTime>(value))
            return value;
        if (const auto* d = std::get_if<Date>(&value))
            return Value(DateTime{*d, 0});
        return std::nullopt;
    case FieldType::Time:
        if (std::holds_alternative<TimeOfDay>(value))
            return value;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A null cell equals only another null cell, and cells holding different alternatives are never
// equal. Doubles compare by bit pattern, so 0 and −0 differ while any two NaNs are equal.
bool sameCell(const Cell& a, const Cell& b) {
    if (!a || !b)
        return !a && !b;
    if (a->index() != b->index())
        return false;
    if (const auto* x = std::get_if<double>(&*a)) {
        const double y = std::get<double>(*b);
        if (std::isnan(*x) || std::isnan(y))
            return std::isnan(*x) && std::isnan(y);
        std::uint64_t bx = 0;
        std::uint64_t by = 0;
        std::memcpy(&bx, x, sizeof bx);
        std::memcpy(&by, &y, sizeof by);
        return bx == by;
    }
    if (const auto* x = std::get_if<Decimal>(&*a)) {
        // Compared digit by digit: both sides brought to their shortest form.
        const auto& y = std::get<Decimal>(*b);
        return x->toPlainString() == y.toPlainString();
    }
    return *a == *b;
}

// Null sorts before any value, and different alternatives sort by variant index. Among doubles,
// NaN sorts after every number and equal to another NaN, which keeps the order total.
int compareCells(const Cell& a, const Cell& b) {
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    if (a->index() != b->index())
        return a->index() < b->index() ? -1 : 1;
    auto sign = [](auto ordering) { return ordering < 0 ? -1 : (ordering > 0 ? 1 : 0); };
    if (const auto* x = std::get_if<double>(&*a)) {
        const double y = std::get<double>(*b);
        if (std::isnan(*x) || std::isnan(y))
            return std::isnan(*x) ? (std::isnan(y) ? 0 : 1) : -1;
        return *x < y ? -1 : (y < *x ? 1 : 0);
    }
    if (const auto* x = std::get_if<std::string>(&*a))
        return sign(x->compare(std::get<std::string>(*b)));
    if (const auto* x = std::get_if<std::int64_t>(&*a))
        return sign(*x <=> std::get<std::int64_t>(*b));
    if (const auto* x = std::get_if<bool>(&*a))
        return sign(*x <=> std::get<bool>(*b));
    if (const auto* x = std::get_if<Decimal>(&*a))
        return sign(*x <=> std::get<Decimal>(*b));
    if (const auto* x = std::get_if<Date>(&*a))
        return sign(*x <=> std::get<Date>(*b));
    if (const auto* x = std::get_if<TimeOfDay>(&*a))
        return sign(*x <=> std::get<TimeOfDay>(*b));
    return sign(std::get<DateTime>(*a) <=> std::get<DateTime>(*b));
}

} // namespace tcerj
