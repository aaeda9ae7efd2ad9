#pragma once
#include <cstdint>

namespace sprite {
class ImageSprite;
}

namespace larder4 {

// How warm the pointer is to a wanted item: 0 (cold) to 7 (hot), 8 on the
// item itself. A customer holding the thermometer shows the warmest reading
// over the copies of its item as its bubble frame.
class ThermometerReading {
public:
    static constexpr int32_t kOnItem = 8;

    // The reading r raised by one copy: a pixel hit is 8, its box 7, else the
    // band of the whole-pixel distance to the copy's position point.
    static int32_t withCopy(sprite::ImageSprite* copy, int32_t r, int32_t x, int32_t y);
    // 0 beyond 250 pixels, 7 at 25 or closer.
    static int32_t forDistance(int32_t distance);
};

} // namespace larder4
