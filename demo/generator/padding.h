// Zero-padded numbers for the codes the generator builds (process numbers, plates ...).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tcerj::demo {

inline std::string zeroPad(std::int64_t value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(value));
    return buf;
}

} // namespace tcerj::demo
