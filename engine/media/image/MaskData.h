#pragma once
#include <cstdint>
#include <vector>

namespace Vantor {

// One value per pixel of a picture, rows top to bottom: 8 bits (alpha), 1 bit
// (most significant bit first, rows not padded to bytes) or 32 bits (a pixel
// value 0xAARRGGBB in the machine's byte order).
struct MaskData {
    std::vector<std::uint8_t> values;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;

    // The 8-bit value of pixel (x, y) of an alpha mask; the point must lie inside.
    std::uint8_t alphaAt(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
    // The bit of pixel (x, y) of a bit mask; the point must lie inside.
    bool bitAt(int x, int y) const
    {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        return (values[i / 8] >> (7 - i % 8)) & 1;
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

} // namespace Vantor
