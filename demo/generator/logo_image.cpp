/*
 * Draws a round seal into an uncompressed 24-bit BMP in memory, using a fixed 54-byte header
 * followed by pixel rows. Rows go bottom-up, which matches pixel(), where y grows upwards.
 */
#include "demo/generator/logo_image.h"

#include <cstdint>

namespace tcerj::demo {

namespace {

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct Rgb {
    unsigned char r, g, b;
};

// A round seal: sky, a sun, and the green hills of the valley.
Rgb pixel(int x, int y) { // y grows upwards
    // The seal is centred at (24, 24): white outside radius 23, the rim between radius 21 and 23.
    const int dx = x - 24, dy = y - 24;
    const int d2 = dx * dx + dy * dy;
    if (d2 > 23 * 23)
        return {255, 255, 255};
    if (d2 > 21 * 21)
        return {20, 60, 140}; // rim
    const int sx = x - 31, sy = y - 33;
    if (sx * sx + sy * sy <= 16)
        return {250, 200, 30}; // sun
    // hill1 peaks at 22 at x = 14 with a slope of 1; hill2 peaks at 18 at x = 34 with a slope of
    // ½.
    const int hill1 = 22 - (x - 14 < 0 ? 14 - x : x - 14);
    const int hill2 = 18 - (x - 34 < 0 ? 34 - x : x - 34) / 2;
    if (y < hill1 || y < hill2)
        return {40, 130, 60};
    return {150, 200, 240};
}

} // namespace

std::string emblemBitmap() {
    constexpr int side = 48;
    // Each row is 48 × 3 = 144 bytes, a multiple of 4, so rows need no padding; the file is 54 +
    // 6912 bytes.
    constexpr std::uint32_t pixels = side * side * 3;
    std::string out = "BM";
    putLe(out, 54 + pixels, 4);
    putLe(out, 0, 4);
    putLe(out, 54, 4);
    putLe(out, 40, 4); // BITMAPINFOHEADER
    putLe(out, side, 4);
    putLe(out, side, 4);
    putLe(out, 1, 2);
    putLe(out, 24, 2);
    putLe(out, 0, 4);
    putLe(out, pixels, 4);
    putLe(out, 2835, 4); // 72 dpi
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Rgb p = pixel(x, y);
            // BMP stores each pixel as blue, green, red.
            out += static_cast<char>(p.b);
            out += static_cast<char>(p.g);
            out += static_cast<char>(p.r);
        }
    return out;
}

} // namespace tcerj::demo
