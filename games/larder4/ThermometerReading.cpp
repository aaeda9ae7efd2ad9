/*
 * Turns the pointer's distance from an item into a warmth step, keeping the warmer of the reading
 * passed in and this copy's.
 */
#include "games/larder4/ThermometerReading.h"

#include "oldengine/sprite/ImageSprite.h"

#include <algorithm>
#include <cmath>

namespace larder4 {

int32_t ThermometerReading::forDistance(int32_t d)
{
    // Upper bounds of the bands 7 down to 1.
    constexpr int32_t kBands[] = {25, 50, 75, 100, 150, 200, 250};
    for (int32_t band = 0; band < 7; ++band)
        if (d <= kBands[band])
            return 7 - band;
    return 0;
}

int32_t ThermometerReading::withCopy(sprite::ImageSprite* copy, int32_t r, int32_t x, int32_t y)
{
    if (!copy || !copy->isVisible())
        return r;
    if (copy->hittestPixel(x, y, 1))
        return kOnItem;
    if (copy->getBounds().contains(x, y))
        return std::max(r, 7);
    const double dx = x - copy->x();
    const double dy = y - copy->y();
    // The root is cut to whole pixels: 25.9 counts as 25 and reads 7, while 60 falls in the band
    // up to 75 and reads 5.
    return std::max(r, forDistance(int32_t(std::sqrt(dx * dx + dy * dy))));
}

} // namespace larder4
