// What the caller chooses about a generated database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj::demo {

enum class Scale { Vazia, Teste, Demo, Grande };

std::optional<Scale> parseScale(std::string_view text);
std::string scaleName(Scale scale);

struct GeneratorOptions {
    int year = 2018;
    Scale scale = Scale::Demo;
    std::uint64_t seed = 1;
    bool hostile = false;
    int lockMonth = 3; // TRAVADIARIO at the end of this month
    // Bank accounts added to the last entity (the fund), with their books and statements:
    // each prints a page of the bank reconciliation. Other data stay as they are.
    int manyBankAccounts = 0;
};

} // namespace tcerj::demo
