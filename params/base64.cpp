/*
 * Encodes bytes as standard Base64 with "=" padding and decodes Base64 text into bytes. Decoding
 * skips whitespace, accepts missing padding and rejects unknown characters, data after padding and
 * a dangling single character.
 */
#include "params/base64.h"

#include <cstdint>

namespace tcerj::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its 6-bit index in kAlphabet, or -1 for anything else.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    // Four output characters per started group of three bytes: 5 bytes reserve (7 / 3) * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form one 24-bit value, split into four 6-bit alphabet indices.
        const std::uint32_t v =
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
            static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    // rest is 0, 1 or 2 bytes left after the whole groups.
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        // One byte gives two characters and two "="; two bytes give three and one "=": "M" becomes
        // "TQ==", "Ma" becomes "TWE=".
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = sextet(c);
        // Once any "=" is seen, a later data character makes the text invalid.
        if (v < 0 || padding > 0)
            return std::nullopt;
        // Masking to 24 bits keeps the accumulator from overflowing; at most 14 low bits are ever
        // pending.
        acc = ((acc << 6) | static_cast<std::uint32_t>(v)) & 0xFFFFFFu;
        bits += 6;
        // Pending bits after each character run 6, 4, 2, 0, so "TWE" yields two bytes and leaves 2
        // bits, which are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // Six leftover bits cannot come from whole bytes.
    if (bits >= 6 || padding > 2)
        return std::nullopt;
    // Empty or all-whitespace text decodes to an empty string.
    return out;
}

} // namespace tcerj::base64
