/*
 * Builds the fixed legal-basis texts that stand for numeric codes. Each text is a two-digit head,
 * the legal wording, roman numerals for the inciso and a code-specific count of trailing tabs.
 * legalBasisItem picks the text first by code range and then by single code. legalBasisItems runs
 * codes 1 to 42 through it, leaving out 25.
 */
#include "params/legal_bases.h"

#include <utility>

namespace tcerj::params {
namespace {

// Builds a roman numeral greedily from the largest part down. The parts stop at XX, which covers
// every number passed here (1 to 27). Example: 24 takes XX, then IV. Zero or a negative number
// gives an empty string.
std::string roman(int n) {
    static constexpr std::pair<int, const char*> parts[] = {{20, "XX"}, {10, "X"}, {9, "IX"},
                                                            {5, "V"},   {4, "IV"}, {1, "I"}};
    std::string out;
    for (const auto& [value, text] : parts)
        while (n >= value) {
            out += text;
            n -= value;
        }
    return out;
}

std::string twoDigits(int code) {
    // Pads codes below 10 with a zero, so 7 gives "07" and 33 stays "33".
    return (code < 10 ? "0" : "") + std::to_string(code);
}

} // namespace

std::string legalBasisItem(int code, bool tabOn42) {
    const std::string head = twoDigits(code) + " - ";
    const std::string law = ", LEI 8.666/93";
    const auto tabs = [](int n) { return std::string(static_cast<std::size_t>(n), '\t'); };
    // Codes 1, 4 and 9 differ only in their tab count: none, two and two, against one for every
    // other code in this range.
    if (code >= 1 && code <= 24)
        return head + "DISPENSAVEL, ART. 24, INCISO " + roman(code) + law +
               tabs(code == 1                  ? 0
                    : (code == 4 || code == 9) ? 2
                                               : 1);
    // Codes 39 to 41 continue the same incisos as XXV to XXVII (code minus 14) and carry no tab.
    if (code >= 39 && code <= 41)
        return head + "DISPENSAVEL, ART. 24, INCISO " + roman(code - 14) + law;
    switch (code) {
    case 26:
        return head + "DISPENSAVEL, ART. 17, PARAGRAFO 2º" + law + tabs(1);
    case 27:
        return head + "DISPENSAVEL, ART. 17, PARAGRAFO 4º" + law + tabs(1);
    case 28:
        return head + "INEXIGIVEL, ART. 25, CAPUT LEI 8.666/93" + tabs(1);
    case 29:
    case 30:
    case 31:
        return head + "INEXIGIVEL, ART. 25, INCISO " + roman(code - 28) + law +
               tabs(code == 30 ? 2 : 1);
    case 32:
        return head + "DISPENSADO\t2000\t";
    case 33:
        return head + "CONCORRENCIA, ART.22, INCISO I" + law + tabs(2);
    case 34:
        return head + "TOMADA PREÇOS, ART.22 INCISO II" + law + tabs(1);
    case 35:
        return head + "CONVITE, ART. 22 INCISO III LEI 8.666/93" + tabs(1);
    case 36:
        return head + "ART.42 PARAGRAFO 5º" + law + tabs(1);
    case 37:
        return head + "ART.116 PARAGAFO 1º LEI 8.666/93";
    case 38:
        return head + "PREGÃO - LEI 10520 de 17.07.2002";
    case 42:
        return head + "DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05" + tabs(tabOn42 ? 1 : 0);
    default:
        return {};
    }
}

std::vector<std::string> legalBasisItems(bool tabOn42) {
    std::vector<std::string> items;
    for (int code = 1; code <= 42; ++code)
        if (code != 25)
            items.push_back(legalBasisItem(code, tabOn42));
    return items;
}

} // namespace tcerj::params
