#pragma once
#include "testing/GoldenImage.h"

namespace platform {
class Window;
}

namespace testing_support {

// What the X server shows in the window's drawing area now, read from the
// window itself (XGetImage), not from any back buffer: opaque 0xFFRRGGBB
// pixels, top row first. Empty when the window is not on an X display.
Picture windowPixels(const platform::Window& window);

// Whether what a window shows is the picture as the window presents it
// (platform::fitPicture): one to one, each pixel within tolerance in every
// channel; scaled, each pixel within tolerance of the picture read with
// linear filtering at its place (up to one in two hundred may differ
// further, for the blit's own rounding); black outside the picture.
::testing::AssertionResult showsPicture(const Picture& shown, const Picture& picture, int tolerance);

} // namespace testing_support
