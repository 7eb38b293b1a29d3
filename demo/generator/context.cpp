/*
 * Implements the Context helpers: money and dates drawn from the main random stream, descriptive
 * text that hostile mode may distort, and CPF and CNPJ numbers with valid check digits. Every draw
 * advances the one stream, so the order of calls fixes all later values for a given seed.
 */
#include "demo/generator/context.h"

#include "common/utf8.h"

#include <array>

namespace tcerj::demo {

Context::Context(const GeneratorOptions& opts, RowSink& out)
    : options(opts), sizes(sizesFor(opts.scale)), sink(out), rng(opts.seed) {}

Decimal Context::cents(std::int64_t value) {
    // The integer counts cents: 12345 becomes 123.45.
    return Decimal::fromScaled(value, 2);
}

Decimal Context::money(std::int64_t loReais, std::int64_t hiReais) {
    return cents(between(loReais * 100, hiReais * 100));
}

Date Context::date(int month, int day) const {
    // Days past the month's end clamp to its last day: date(2, 31) in a non-leap year gives day
    // 28.
    const int last = daysInMonth(options.year, month);
    return Date{options.year, month, day > last ? last : day};
}

Date Context::randomDateInMonth(int month) {
    return date(month, static_cast<int>(between(1, daysInMonth(options.year, month))));
}

Date Context::randomDateInYear() {
    return randomDateInMonth(static_cast<int>(between(1, 12)));
}

namespace {

// Cut to width characters (code points), never in the middle of one.
std::string fitWidth(const std::string& s, int width) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < s.size() && count < width;) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.append(s, i, len);
        i += len;
        ++count;
    }
    return out;
}

} // namespace

std::string Context::text(const std::string& normal, int width) {
    // The condition short-circuits: without hostile mode no chance is drawn, so normal text
    // consumes no random numbers and hostile mode shifts every later draw.
    if (!options.hostile || !chance(35))
        return fitWidth(normal, width);
    static const std::array<const char*, 6> kinds = {
        "D'ÁGUA \"ASPAS\" ", "LINHA 1\r\nLINHA 2 ",         "Ω ЖЁЛ 漢字 😀 ",
        "ÇÃÕÉÍ âêô ü ",      "tab\there; ponto-e-vírgula ", "'; DROP TABLE X; -- "};
    std::string s = kinds[static_cast<std::size_t>(between(0, kinds.size() - 1))] + normal;
    if (chance(30)) { // fill the column
        const std::string base = s;
        // Repeats the prefixed text, space-separated, until it has at least width characters;
        // fitWidth below then trims the overshoot.
        while (static_cast<int>(utf8::length(s)) < width)
            s += " " + base;
    }
    return fitWidth(s, width);
}

Value Context::optText(const std::string& normal, int width) {
    if (options.hostile && chance(10))
        return Null{};
    return text(normal, width);
}

namespace {

std::string digits(Prng& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('0' + rng.between(0, 9));
    return s;
}

// Weights run from firstWeight down to 2 and then restart at wrapAt; a remainder below 2 gives
// digit 0, otherwise 11 minus the remainder, e.g. sum 105 leaves 6 and gives 5.
char checkDigit(const std::string& body, int firstWeight, int wrapAt) {
    int sum = 0;
    int w = firstWeight;
    for (char c : body) {
        sum += (c - '0') * w;
        w = (w == 2) ? wrapAt : w - 1;
    }
    const int r = sum % 11;
    return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

} // namespace

std::string makeCpf(Prng& rng, bool punctuated) {
    std::string s = digits(rng, 9);
    s += checkDigit(s, 10, 10);
    s += checkDigit(s, 11, 11);
    if (!punctuated)
        return s;
    return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 3) + "-" + s.substr(9, 2);
}

std::string makeCnpj(Prng& rng, bool punctuated) {
    std::string s = digits(rng, 8) + "0001";
    // For the 12 CNPJ digits the weights are 5, 4, 3, 2 and then 9 down to 2; the second digit
    // starts at 6 over 13 digits.
    s += checkDigit(s, 5, 9);
    s += checkDigit(s, 6, 9);
    if (!punctuated)
        return s;
    return s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 3) + "/" + s.substr(8, 4) +
           "-" + s.substr(12, 2);
}

} // namespace tcerj::demo
