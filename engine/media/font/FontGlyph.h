#pragma once
#include <cstdint>
#include <unordered_map>

namespace Vantor {

// One character of a bitmap font: where its rectangle lies in the glyph
// image and how it sits on the line. Lengths are in image pixels.
struct FontGlyph {
    // Column and row in the glyph image's grid; only padded layers use them.
    std::int32_t column = 0;
    std::int32_t row = 0;
    // Top-left corner of the rectangle in the font image.
    float sx = 0.0f;
    float sy = 0.0f;
    float sw = 0.0f;
    float sh = 0.0f;
    // Offset of the rectangle from the pen (right) and the line top (down).
    float bx = 0.0f;
    float by = 0.0f;
    // How far the pen moves after the glyph.
    float width = 0.0f;
    // Extra advance after this glyph when the key character follows.
    std::unordered_map<std::uint32_t, float> kerning;
};

} // namespace Vantor
