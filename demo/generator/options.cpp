/*
 * Converts between Scale and its lower-case names. Matching is exact and case-sensitive, so "Demo"
 * gives nullopt.
 */
#include "demo/generator/options.h"

namespace tcerj::demo {

std::optional<Scale> parseScale(std::string_view text) {
    if (text == "vazia")
        return Scale::Vazia;
    if (text == "teste")
        return Scale::Teste;
    if (text == "demo")
        return Scale::Demo;
    if (text == "grande")
        return Scale::Grande;
    return std::nullopt;
}

std::string scaleName(Scale scale) {
    switch (scale) {
    case Scale::Vazia:
        return "vazia";
    case Scale::Teste:
        return "teste";
    case Scale::Demo:
        return "demo";
    case Scale::Grande:
        return "grande";
    }
    // Reached only for a value outside the four enumerators.
    return "demo";
}

} // namespace tcerj::demo
