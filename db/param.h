// A value bound to a `?` placeholder. Every value reaches SQL this way, never inside the
// statement text.
#pragma once

#include "common/date.h"
#include "common/decimal.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tcerj::db {

class Param {
public:
    // NULL, text (UTF-8; to a BLOB SUB_TYPE TEXT column as well), integer, exact decimal,
    // date, timestamp, boolean, double.
    using Value = std::variant<std::monostate, std::string, std::int64_t, Decimal, Date, DateTime,
                               bool, double>;

    Param() = default;
    Param(std::nullptr_t) {} // NOLINT: implicit by design, as are the others
    Param(std::string text) : value_(std::move(text)) {}
    Param(std::string_view text) : value_(std::string(text)) {}
    Param(const char* text) : value_(std::string(text)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Param(T integer)
        : value_(static_cast<std::int64_t>(integer)) {}
    template <std::same_as<bool> T> Param(T flag) : value_(flag) {}
    Param(char) = delete; // a single character is text: pass a string
    Param(const Decimal& d) : value_(d) {}
    Param(const Date& d) : value_(d) {}
    Param(const DateTime& d) : value_(d) {}
    Param(double d) : value_(d) {}
    template <typename T> Param(const std::optional<T>& v) {
        if (v)
            *this = Param(*v);
    }

    const Value& value() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

private:
    Value value_;
};

using Params = std::vector<Param>;

} // namespace tcerj::db
