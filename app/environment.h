// Environment variables behind a function, so the configuration logic can be driven by
// tests with a made-up environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

// The variable's value (UTF-8), or nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The environment of this process.
std::optional<std::string> processEnvironment(std::string_view name);

} // namespace tcerj
