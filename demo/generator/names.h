// Word lists for names and descriptions of the fictitious municipality.
#pragma once

#include "demo/generator/prng.h"

#include <string>

namespace tcerj::demo {

inline constexpr const char* kCity = "VALE SERRANO";

std::string personName(Prng& rng);
std::string companyName(Prng& rng);
std::string streetAddress(Prng& rng);
std::string district(Prng& rng);

} // namespace tcerj::demo
