#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/VtVector.h"

namespace Vantor {

// Where one laid-out character went, relative to the start of its text:
// x and y are the top-left corner of its glyph rectangle.
struct FontCharPosition : Point_t<float> {
    // Right edge of the glyph's padded cell.
    float right = 0.0f;
    // Pen position after the character, before kerning.
    float nextPen = 0.0f;
    // Right edge without the right padding (with it for the text's last character).
    float inkRight = 0.0f;
};

// The characters of one layout in text order, with the largest right edge,
// pen and ink edge over them in the inherited position (x and y stay 0).
class FontCharPositions : public VtVector<FontCharPosition>, public FontCharPosition {
public:
    void add(const FontCharPosition& position);
    // Empties the list and the maxima; the storage is kept.
    void reset();
};

} // namespace Vantor
