#pragma once
#include <cstdint>

namespace platform::gdi {

// A colour or pixel as one 32-bit value 0xAARRGGBB (in memory: blue, green,
// red, alpha), the layout of every bitmap of this layer.
using Color = uint32_t;

constexpr Color rgb(int red, int green, int blue, int alpha = 255)
{
    return (Color(alpha & 0xFF) << 24) | (Color(red & 0xFF) << 16) | (Color(green & 0xFF) << 8) | Color(blue & 0xFF);
}

constexpr int alphaOf(Color c) { return int(c >> 24); }
constexpr int redOf(Color c) { return int((c >> 16) & 0xFF); }
constexpr int greenOf(Color c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return int(c & 0xFF); }

// Pens, brushes and text ignore the alpha byte of their colour and paint
// opaque pixels, so a drawn shape never punches a hole into an image whose
// alpha channel is used later.
constexpr Color opaque(Color c) { return c | 0xFF000000u; }

// Lays colour c over pixel d with a coverage of 0 (nothing) to 255 (c alone);
// the result is opaque where c covers it fully and keeps the rest of d's
// alpha in proportion.
constexpr Color blendOver(Color d, Color c, int coverage)
{
    auto mix = [coverage](int dv, int cv) { return dv + ((cv - dv) * coverage + 127) / 255; };
    const int a = alphaOf(d) + ((255 - alphaOf(d)) * coverage + 127) / 255;
    return rgb(mix(redOf(d), redOf(c)), mix(greenOf(d), greenOf(c)), mix(blueOf(d), blueOf(c)), a);
}

} // namespace platform::gdi
