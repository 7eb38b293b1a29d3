// Names of parameterised test cases: the case's index and a readable label, made of the
// letters and digits GoogleTest allows, so that each case is its own ctest entry that says
// what it checks.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace tcerj::test {

inline std::string caseName(std::size_t index, std::string_view label) {
    constexpr std::size_t kLongest = 40;
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char ch : label) {
        if (name.size() >= kLongest)
            break;
        const bool plain =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (plain) {
            if (gap)
                name += '_';
            name += ch;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

inline std::string caseName(std::size_t index, const char* label) {
    return caseName(index, std::string_view(label == nullptr ? "" : label));
}

inline std::string caseName(std::size_t index, const std::string& label) {
    return caseName(index, std::string_view(label));
}

template <std::integral T> std::string caseName(std::size_t index, T value) {
    return caseName(index, std::to_string(value));
}

// A label the name cannot show (a struct, a list): the index alone.
template <typename T>
requires(!std::integral<T>) std::string caseName(std::size_t index, const T& /*unshown*/) {
    return std::to_string(index);
}

} // namespace tcerj::test
