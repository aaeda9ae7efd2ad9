#pragma once
#include "platform/window/Display.h"

namespace platform {

// Where a picture of a fixed size is shown in a drawing area of another
// size: as large as it fits with its aspect kept, centred, the rest of the
// area left for black bars. A picture of the area's own size fills it one to
// one. Positions go both ways: area pixels to picture pixels (the pointer)
// and back (moving the pointer).
struct PictureFit {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    // The picture's rectangle in area pixels.
    Rect picture;

    // True when the picture fills the area one to one: nothing to scale,
    // no bars.
    bool isWhole() const;
    // The picture pixel under an area pixel; outside the picture (on a bar)
    // the result lies outside 0 .. size - 1 as well.
    Point toPicture(Point area) const;
    // The area pixel at the middle of a picture pixel.
    Point toArea(Point pictureAt) const;
};

// An empty picture or area fits one to one (there is nothing to scale).
PictureFit fitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

} // namespace platform
