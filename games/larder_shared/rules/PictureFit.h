#pragma once
#include <cstdint>

namespace larder_shared {

// The uniform scale that fits a picture into a bubble with 10 pixels to
// spare on each side, never enlarging it. A side that gives no room (a
// picture side of 0, a bubble side of 20 or less) is left out of the
// choice, and the scale is at least 0.01, so a broken picture never
// vanishes or blows up.
double pictureFit(int32_t bubbleWidth, int32_t bubbleHeight, int32_t pictureWidth, int32_t pictureHeight);

} // namespace larder_shared
