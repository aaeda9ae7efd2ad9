/*
 * Computes where a picture lies in an area and converts pixels between the two with integers only.
 * fitPicture() sets up the rectangle, and the conversions scale relative to it, multiplying in 64
 * bits before they divide.
 */
#include "platform/window/PictureFit.h"

#include <cstdint>

namespace platform {

namespace {

// a * b / c rounded down, also for negative a (positions left of a picture).
int scaleFloored(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // c must be positive; callers return early on an empty size.
    const std::int64_t product = a * b;
    std::int64_t quotient = product / c;
    // Division truncates towards zero, so -1 * 800 / 1440 would give 0, a pixel inside the
    // picture; the step down makes it -1.
    if (product % c != 0 && product < 0)
        --quotient;
    return static_cast<int>(quotient);
}

} // namespace

bool PictureFit::isWhole() const
{
    return picture.x == 0 && picture.y == 0 && picture.width == areaWidth && picture.height == areaHeight
        && pictureWidth == areaWidth && pictureHeight == areaHeight;
}

Point PictureFit::toPicture(Point area) const
{
    // A very flat picture can round to nothing (1000 x 1 in 100 x 100 gets height 0), which must
    // not become a divisor.
    if (picture.width <= 0 || picture.height <= 0)
        return area;
    return {scaleFloored(std::int64_t(area.x) - picture.x, pictureWidth, picture.width),
            scaleFloored(std::int64_t(area.y) - picture.y, pictureHeight, picture.height)};
}

Point PictureFit::toArea(Point pictureAt) const
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return pictureAt;
    // (2p + 1) / 2 is the pixel's middle. With 800 pixels shown on 1440 from x 240, pixel 1 gives
    // 3 * 1440 / 1600 = 2, so 242, which toPicture() turns back into 1.
    return {picture.x + scaleFloored(2 * std::int64_t(pictureAt.x) + 1, picture.width, 2 * std::int64_t(pictureWidth)),
            picture.y
                + scaleFloored(2 * std::int64_t(pictureAt.y) + 1, picture.height, 2 * std::int64_t(pictureHeight))};
}

PictureFit fitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    PictureFit fit{pictureWidth, pictureHeight, areaWidth, areaHeight, {0, 0, areaWidth, areaHeight}};
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        fit.pictureWidth = areaWidth;
        fit.pictureHeight = areaHeight;
        return fit;
    }
    // The side that limits the scale spans the area; the other is rounded
    // to the nearest pixel and centred.
    const auto rounded = [](std::int64_t numerator, std::int64_t denominator) {
        // Adds half before dividing: 5 / 2 becomes 12 / 4 = 3.
        return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
    };
    // Compares the two scales by cross-multiplying. For 800 x 600 in 1920 x 1080 the height
    // limits, and the width becomes 1440.
    if (std::int64_t(areaWidth) * pictureHeight <= std::int64_t(areaHeight) * pictureWidth)
        fit.picture.height = rounded(std::int64_t(pictureHeight) * areaWidth, pictureWidth);
    else
        fit.picture.width = rounded(std::int64_t(pictureWidth) * areaHeight, pictureHeight);
    // An odd spare pixel goes to the right or bottom bar.
    fit.picture.x = (areaWidth - fit.picture.width) / 2;
    fit.picture.y = (areaHeight - fit.picture.height) / 2;
    return fit;
}

} // namespace platform
