#pragma once
#include "platform/gdi/Color.h"

namespace platform::gdi {

// What outlines are drawn with. Width 1 draws thin lines that leave out
// their end point; wider pens draw round-ended strokes centred on the line.
struct Pen {
    bool visible = true;
    int width = 1;
    Color color = 0xFF000000;

    static constexpr Pen solid(int width, Color color) { return {true, width < 1 ? 1 : width, color}; }
    static constexpr Pen none() { return {false, 1, 0}; }
};

// What shapes are filled with.
struct Brush {
    bool visible = true;
    Color color = 0xFFFFFFFF;

    static constexpr Brush solid(Color color) { return {true, color}; }
    static constexpr Brush none() { return {false, 0}; }
};

} // namespace platform::gdi
