/*
 * Converts between Windows-1252 bytes and Unicode code points. Bytes outside 0x80..0x9F equal
 * their code point, and that range is looked up in kHigh. toUtf8 and fromUtf8 return pure ASCII
 * input unchanged. Otherwise they go one byte or one code point at a time through decodeByte and
 * encodeChar.
 */
#include "common/cp1252.h"

#include "common/utf8.h"

#include <array>

namespace tcerj::cp1252 {
namespace {

// 0x80..0x9F; the undefined positions map to the C1 control of the same value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char32_t decodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return kHigh[b - 0x80];
    return b;
}

std::optional<unsigned char> encodeChar(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // A linear search of the 32 entries; the index found plus 0x80 is the byte.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string toUtf8(std::string_view bytes) {
    if (utf8::isAscii(bytes))
        return std::string(bytes);
    std::string out;
    // Each non-ASCII byte grows to more than one UTF-8 byte, so the reservation is only a first
    // guess.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes)
        utf8::append(out, decodeByte(static_cast<unsigned char>(c)));
    return out;
}

std::string fromUtf8(std::string_view utf8Text) {
    if (utf8::isAscii(utf8Text))
        return std::string(utf8Text);
    std::string out;
    out.reserve(utf8Text.size());
    for (char32_t cp : utf8::decode(utf8Text)) {
        const auto b = encodeChar(cp);
        // Example: U+00E9 lies in 0xA0..0xFF and becomes byte 0xE9, while U+4E2D matches no entry
        // and becomes '?'.
        out.push_back(b ? static_cast<char>(*b) : '?');
    }
    return out;
}

} // namespace tcerj::cp1252
