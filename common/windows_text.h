// UTF-8 <-> UTF-16 for the Windows wide-character APIs (environment, registry).
#pragma once
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <string>
#include <string_view>
#include <windows.h>

namespace tcerj {

// The first call, given no buffer, only measures the UTF-16 length. The second call fills a string
// of exactly that size. The byte count is passed explicitly, so no terminator is converted, and
// empty input gives a length of 0 and an empty result.
inline std::wstring widen(std::string_view s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

// This is the same two-pass conversion in the other direction: measure the UTF-8 byte count, then
// convert into a buffer of that size.
inline std::string narrow(std::wstring_view s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

} // namespace tcerj

#endif
