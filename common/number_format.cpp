/*
 * Formats Decimal values as text. Fixed decimals come straight from Decimal::format, masks rebuild
 * the thousands dots from the right, and amounts zero-fill two-decimal text.
 */
#include "common/number_format.h"

#include "common/field_fill.h"
#include "common/utf8.h"

#include <algorithm>

namespace tcerj {

std::string formatFixed(int decimals, const Decimal& number) {
    return number.format(std::max(decimals, 0), ',');
}

std::string maskNumber(std::string_view mask, const Decimal& number) {
    const std::u32string maskChars = utf8::decode(mask);
    const std::size_t comma = maskChars.find(U',');
    const std::size_t decimals = comma == std::u32string::npos ? 0 : maskChars.size() - comma - 1;

    std::string text;
    for (char c : number.format(static_cast<int>(decimals), ',', '.')) {
        if ((c >= '0' && c <= '9') || c == '-' || c == ',')
            text.push_back(c);
    }
    if (text.find(',') == std::string::npos)
        text.push_back(',');
    text += "00000000000";
    text.resize(text.find(',') + 1 + decimals);

    // From the right, each mask position other than '.' consumes one character of the
    // text; a '.' puts a thousands dot at the current position.
    std::size_t counter = text.size();
    // Example: mask ###.##0,00 with 1234.5 keeps 1234,50, gets a dot where the mask's '.' falls,
    // giving 1.234,50, then two spaces of padding.
    for (std::size_t i = maskChars.size(); i > 0 && counter > 0; --i) {
        if (maskChars[i - 1] == U'.')
            text.insert(counter, 1, '.');
        else
            --counter;
    }

    if (text.size() < maskChars.size())
        text.insert(0, maskChars.size() - text.size(), ' ');
    const std::size_t first = text.find_first_not_of(' ');
    // A dot placed right after the sign, as in -.123,45 from -123.45, turns into a space before
    // the minus.
    if (first != std::string::npos && text.compare(first, 2, "-.") == 0)
        text.replace(first, 2, " -");
    return text;
}

std::string amountText(const std::optional<Decimal>& value, int width) {
    return signedZeroFill(formatFixed(2, value.value_or(Decimal())), width);
}

} // namespace tcerj
