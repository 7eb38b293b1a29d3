/*
 * Checks CPF and CNPJ numbers by their two modulus-11 check digits and sorts ledger accounts into
 * kind codes by their leading digits. The validators keep only the digits of the text and choose
 * the rule by the digit count, 11 or 14. checkDigit works out each check digit from the weighted
 * digits before it, and the second check digit's weights cover the first check digit as well.
 */
#include "common/documents.h"

#include "common/text_filters.h"

#include <initializer_list>

namespace tcerj {
namespace {

// 11 minus the weighted sum modulo 11; 10 and 11 become 0.
int checkDigit(std::string_view digits, std::initializer_list<int> weights) {
    // Reads as many digits as there are weights, so callers must pass at least that many. Example:
    // a sum of 100 gives 100 % 11 = 1, then 11 - 1 = 10, which becomes 0.
    int sum = 0;
    std::size_t i = 0;
    for (int w : weights)
        sum += (digits[i++] - '0') * w;
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

bool validCpf(std::string_view d) {
    // The first nine digits weighted 10..2 must give d[9]; then the first ten, d[9] included,
    // weighted 11..2 must give d[10].
    return checkDigit(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[9] - '0' &&
           checkDigit(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[10] - '0';
}

bool validCnpj(std::string_view d) {
    // The weights run 2..9 from the right and then start again at 2, for 12 and then 13 digits.
    return checkDigit(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[12] - '0' &&
           checkDigit(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[13] - '0';
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes) {
        if (text.starts_with(p))
            return true;
    }
    return false;
}

} // namespace

bool isValidCpfCnpj(std::string_view text) {
    // Non-digits are ignored, so letters or any punctuation still leave a valid count.
    const std::string d = digitsOnly(text);
    if (d.size() == 11)
        return validCpf(d);
    if (d.size() == 14)
        return validCnpj(d);
    return false;
}

bool isValidTypedCpf(std::string_view text) {
    for (const char c : text)
        if ((c < '0' || c > '9') && c != '.' && c != '-' && c != ' ')
            return false;
    const std::string d = digitsOnly(text);
    // The size test runs first, so d.front() always has a digit. A string of one repeated digit
    // such as "111.111.111-11" passes both check digits, so it is rejected here.
    if (d.size() != 11 || d.find_first_not_of(d.front()) == std::string::npos)
        return false;
    return validCpf(d);
}

std::string personKind(std::string_view document, std::string_view first, std::string_view second) {
    // Only the digit count matters: 14 digits choose `second` with no check-digit test.
    return std::string(digitsOnly(document).size() == 14 ? second : first);
}

std::string accountKindCode(std::string_view account) {
    if (startsWithAny(account, {"311", "3121"}))
        return "1";
    if (startsWithAny(account, {"1111", "1112", "153", "1411", "1412", "2211", "2212", "4111",
                                "4112", "162"}))
        return "3";
    if (startsWithAny(account, {"121", "163", "151", "152"}))
        return "2";
    // Any account matching no prefix, the empty text included, is kind "9".
    return "9";
}

} // namespace tcerj
