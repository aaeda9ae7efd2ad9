#pragma once
#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gdi {

// A 32-bit top-down pixel block, 0xAARRGGBB per pixel, rows packed
// (stride = width x 4 bytes). Every drawing surface of this layer is one; the
// window layer shows one by reading pixels(), width(), height() and stride().
class Bitmap {
public:
    // A new bitmap starts with every pixel 0. Negative sizes count as 0.
    Bitmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    Color* pixels() { return pixels_.data(); }
    const Color* pixels() const { return pixels_.data(); }
    Color* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Color* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // The pixel at (x, y); 0 outside the bitmap.
    Color pixel(int x, int y) const;
    void fill(Color c);

private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
};

} // namespace platform::gdi
