/*
 * Allocates a zeroed pixel block, with bounds-checked reads and whole-block fills.
 */
#include "platform/gdi/Bitmap.h"

#include <algorithm>

namespace platform::gdi {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<size_t>(width_) * height_, 0)
{
    // A 5 x 0 request becomes 0 x 0, in step with the empty pixel vector.
    if (width_ == 0 || height_ == 0)
        width_ = height_ = 0;
}

Color Bitmap::pixel(int x, int y) const { return bounds().contains(x, y) ? row(y)[x] : 0; }

void Bitmap::fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), c); }

} // namespace platform::gdi
