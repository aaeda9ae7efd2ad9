/*
 * Works directly in the image's own 32-bit pixel buffer, so no second image is needed and
 * mirroring the same area twice restores it.
 */
#include "oldengine/sprite/MirrorImageRows.h"

#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/ImageBase.h"

#include <algorithm>

namespace sprite {

bool mirrorImageRows(window::ImageBase* image, const util::RectangleNM* rect)
{
    if (!image)
        return false;
    uint32_t* pixels = image->getData();
    if (!pixels)
        return true;
    util::RectangleNM area(0, 0, image->width, image->height);
    if (rect)
        area.intersect(*rect);
    // Rows are stepped by the stride: 1024 bytes per row make 256 pixels.
    const size_t rowLength = size_t(image->bytesPerRow() / 4);
    for (int32_t row = area.y; row < area.y + area.height; ++row) {
        uint32_t* start = pixels + size_t(row) * rowLength + size_t(area.x);
        std::reverse(start, start + area.width);
    }
    image->markChanged();
    return true;
}

} // namespace sprite
