/*
 * Implements exact decimal numbers as a 128-bit integer count of units and a power-of-ten scale,
 * where the value is units × 10^-scale. Parsing adds digits into the units and counts the decimals
 * as the scale. Addition and comparison first bring both operands to the larger scale. Rounding
 * and formatting go through scaledUnits, which rounds half away from zero. fromScaled is the one
 * place where a negative scale is folded into the units and a scale above kMaxScale throws.
 */
#include "common/decimal.h"

#include <algorithm>
#include <stdexcept>

namespace tcerj {
namespace {

// Repeated multiplication; n ≤ 0 gives 1.
Int128 pow10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Brings both values to the larger scale.
void align(const Decimal& a, const Decimal& b, Int128& ua, Int128& ub, int& scale) {
    scale = std::max(a.scale(), b.scale());
    ua = a.units() * pow10(scale - a.scale());
    ub = b.units() * pow10(scale - b.scale());
}

} // namespace

std::string int128ToString(Int128 v) {
    if (v == 0)
        return "0";
    const bool neg = v < 0;
    std::string s;
    while (v != 0) {
        // With a negative v, % gives a non-positive digit. Negating each digit rather than the
        // whole value avoids negating the most negative value, which has no positive counterpart.
        const int digit = static_cast<int>(v % 10);
        s.push_back(static_cast<char>('0' + (neg ? -digit : digit)));
        v /= 10;
    }
    if (neg)
        s.push_back('-');
    std::reverse(s.begin(), s.end());
    return s;
}

Decimal Decimal::fromScaled(Int128 units, int scale) {
    // A negative scale is folded into the units: (5, -2) becomes (500, 0).
    if (scale < 0) {
        units *= pow10(-scale);
        scale = 0;
    }
    if (scale > kMaxScale)
        throw std::out_of_range("escala decimal fora do limite");
    Decimal d;
    d.units_ = units;
    d.scale_ = scale;
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::size_t i = 0;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        neg = text[i] == '-';
        ++i;
    }
    Int128 units = 0;
    int scale = 0;
    bool digits = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Checking before the multiplication keeps the units at no more than 10^37 + 9, well
            // inside the 128-bit range.
            if (units > pow10(36))
                return std::nullopt;
            units = units * 10 + (c - '0');
            digits = true;
            // Only digits after the separator count toward the scale; the 31st decimal digit makes
            // the text invalid.
            if (separator && ++scale > kMaxScale)
                return std::nullopt;
        } else if ((c == '.' || c == ',') && !separator) {
            // "1." and ".5" are accepted, but a second separator of either kind is rejected by the
            // branch below.
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // Rejects "", "-" and "," because they hold no digits.
    if (!digits)
        return std::nullopt;
    return fromScaled(neg ? -units : units, scale);
}

std::optional<Decimal> Decimal::parseBrazilian(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        // Every '.' is dropped wherever it stands and each ',' becomes '.'. So "-1.234,56" reads
        // as -1234.56, and "1.5" reads as 15.
        if (c == '.')
            continue;
        plain.push_back(c == ',' ? '.' : c);
    }
    return parse(plain);
}

Int128 Decimal::scaledUnits(int decimals) const {
    if (decimals >= scale_)
        return units_ * pow10(decimals - scale_);
    const Int128 div = pow10(scale_ - decimals);
    // Division truncates toward zero, so q is the magnitude rounded down. The step below moves it
    // away from zero when the remainder is at least half the divisor. Example: 1.235 at 2 decimals
    // gives div 10, q 123, r 5, twice 10 ≥ 10, so 124; -1.235 gives -124.
    Int128 q = units_ / div;
    const Int128 r = units_ % div;
    const Int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= div)
        q += units_ < 0 ? -1 : 1;
    return q;
}

Decimal Decimal::rounded(int decimals) const {
    return fromScaled(scaledUnits(decimals), decimals);
}

std::string Decimal::format(int decimals, char decimalSep, char thousandsSep) const {
    decimals = std::max(decimals, 0);
    const Int128 u = scaledUnits(decimals);
    std::string digits = int128ToString(u < 0 ? -u : u);
    // Pads with leading zeros so at least one integer digit remains: units 5 at 2 decimals become
    // "005", shown as "0,05".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    const std::string intPart =
        digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string out;
    // The sign comes from the rounded units, so -0.001 at 2 decimals formats as "0,00" with no
    // minus.
    if (u < 0)
        out.push_back('-');
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        // A separator goes before each digit whose count of following integer digits is a multiple
        // of three: "1234567" becomes "1.234.567" with '.'.
        if (thousandsSep != 0 && i > 0 && (intPart.size() - i) % 3 == 0)
            out.push_back(thousandsSep);
        out.push_back(intPart[i]);
    }
    if (decimals > 0) {
        out.push_back(decimalSep);
        out += digits.substr(intPart.size());
    }
    return out;
}

std::string Decimal::toPlainString() const {
    int scale = scale_;
    Int128 u = units_;
    // Drops trailing zero units: 1.500 (1500, 3) becomes (15, 1) and gives "1.5", and 2.00 gives
    // "2".
    while (scale > 0 && u % 10 == 0) {
        u /= 10;
        --scale;
    }
    return fromScaled(u, scale).format(scale, '.');
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    Int128 ua = 0;
    Int128 ub = 0;
    int scale = 0;
    align(a, b, ua, ub, scale);
    return Decimal::fromScaled(ua + ub, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    // Negation keeps the scale, so subtraction takes the same alignment path as addition.
    return a + (-b);
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Compares by value after alignment, so 1.5 == 1.50 even though their scales differ.
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    Int128 ua = 0;
    Int128 ub = 0;
    int scale = 0;
    align(a, b, ua, ub, scale);
    if (ua < ub)
        return std::strong_ordering::less;
    if (ua > ub)
        return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

} // namespace tcerj
