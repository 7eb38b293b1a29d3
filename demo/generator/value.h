// A column value as the generator produces it: NULL, integer, exact decimal, UTF-8 text,
// text blob, date or timestamp.
#pragma once

#include "common/date.h"
#include "common/decimal.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tcerj::demo {

struct Null {
    friend bool operator==(const Null&, const Null&) = default;
};

struct TextBlob {
    std::string text;
    friend bool operator==(const TextBlob&, const TextBlob&) = default;
};

using Value = std::variant<Null, std::int64_t, Decimal, std::string, TextBlob, Date, DateTime>;
using Row = std::vector<Value>;

inline Value nullValue() {
    return Null{};
}

} // namespace tcerj::demo
