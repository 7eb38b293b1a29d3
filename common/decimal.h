// Exact decimal numbers for money and quantities. Firebird NUMERIC arrives as a scaled
// integer and must reach the court's files without passing through binary floating point.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

__extension__ typedef __int128 Int128;

class Decimal {
public:
    static constexpr int kMaxScale = 30;

    Decimal() = default;
    Decimal(std::int64_t integer) : units_(integer) {} // NOLINT: integers convert freely

    // units x 10^-scale, as a NUMERIC column delivers it.
    static Decimal fromScaled(Int128 units, int scale);

    // Plain text: optional sign, digits, one optional '.' or ',' decimal separator.
    static std::optional<Decimal> parse(std::string_view text);
    // Brazilian display text: '.' groups thousands, ',' separates decimals ("-1.234,56").
    static std::optional<Decimal> parseBrazilian(std::string_view text);

    Int128 units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    // Rounded to the given number of decimals, half away from zero.
    Decimal rounded(int decimals) const;
    // The value in units of 10^-decimals after rounding (cents for 2).
    Int128 scaledUnits(int decimals) const;

    // Rounded to the decimals, with the given separators (thousands 0 for none).
    // A value that rounds to zero never shows a minus sign.
    std::string format(int decimals, char decimalSep = ',', char thousandsSep = 0) const;
    // Shortest exact text with '.' as separator, as data packets store numbers.
    std::string toPlainString() const;

    Decimal operator-() const { return fromScaled(-units_, scale_); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    Int128 units_ = 0;
    int scale_ = 0;
};

std::string int128ToString(Int128 v);

} // namespace tcerj
