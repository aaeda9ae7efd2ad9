/*
 * Reads back what an X11 window displays and judges it against the picture meant to be there.
 * windowPixels turns the server's image into opaque 0xFFRRGGBB pixels through maskedChannel, the
 * form showsPicture takes as its shown side. showsPicture places the picture with
 * platform::fitPicture, gets the expected colours directly or through linearSample, and lets
 * nearColour decide pixel by pixel. The two share no state, but an empty Picture from a failed
 * read makes the comparison fail rather than pass.
 */
#include "testing/WindowPixels.h"

#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace testing_support {

namespace {

// The 8-bit channel of a pixel under a colour mask of the X visual.
std::uint32_t maskedChannel(unsigned long pixel, unsigned long mask)
{
    // With no bit set, the shift loop would never end and the division would be by zero.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    // Stretches a channel of any depth to 0..255: under mask 0xF800 the top is 31, so 31 gives 255
    // and 16 gives 131.
    return static_cast<std::uint32_t>(value * 255 / top);
}

// The picture between its pixel centres, as a scaling blit with linear
// filtering reads it: x and y in pixels, 0 at the first pixel's centre.
std::uint32_t linearSample(const Picture& picture, double x, double y)
{
    // Neighbours beyond the edge repeat the edge pixel: at x = -0.25 both columns, -1 and 0, read
    // column 0.
    const auto clampTo = [](int value, int size) { return value < 0 ? 0 : value >= size ? size - 1 : value; };
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    std::uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto channel = [&](int px, int py) {
            return double((picture.at(clampTo(px, picture.width), clampTo(py, picture.height)) >> shift) & 0xFF);
        };
        const double top = channel(x0, y0) * (1 - fx) + channel(x0 + 1, y0) * fx;
        const double bottom = channel(x0, y0 + 1) * (1 - fx) + channel(x0 + 1, y0 + 1) * fx;
        result |= static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return result;
}

// Compares blue, green and red separately; alpha is ignored.
bool nearColour(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace

Picture windowPixels(const platform::Window& window)
{
    Picture picture;
    SDL_SysWMinfo info;
    // SDL reads this version to learn the layout of the struct and refuses the call if it is not
    // set.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
        return picture;
    Display* display = info.info.x11.display;
    const ::Window own = info.info.x11.window;
    // Waits until the server has handled the requests already sent on this connection, so that
    // their drawing is in the image.
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, own, &attributes))
        return picture;
    XImage* image = XGetImage(display, own, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    // The size is set only once the image exists, so every failure above returns an empty picture.
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = 0xFF000000u
                | maskedChannel(pixel, image->red_mask) << 16 | maskedChannel(pixel, image->green_mask) << 8
                | maskedChannel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return picture;
}

::testing::AssertionResult showsPicture(const Picture& shown, const Picture& picture, int tolerance)
{
    if (shown.pixels.empty() || picture.pixels.empty())
        return ::testing::AssertionFailure() << "nothing to compare";
    const platform::PictureFit fit = platform::fitPicture(picture.width, picture.height, shown.width, shown.height);
    const platform::Rect& place = fit.picture;
    std::size_t differing = 0, barsLit = 0;
    std::ostringstream first;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
            if (!inside) {
                barsLit += nearColour(shown.at(x, y), 0xFF000000u, tolerance) ? 0 : 1;
                continue;
            }
            // Maps pixel centres to pixel centres. For a picture 100 wide shown 200 wide at
            // place.x 0, x = 0 reads -0.25 and x = 1 reads 0.25.
            const std::uint32_t expected = fit.isWhole()
                ? picture.at(x, y)
                : linearSample(picture, (x - place.x + 0.5) * picture.width / place.width - 0.5,
                          (y - place.y + 0.5) * picture.height / place.height - 0.5);
            if (nearColour(shown.at(x, y), expected, tolerance))
                continue;
            if (differing++ == 0)
                first << " first at (" << x << ", " << y << "): shown " << std::hex << shown.at(x, y) << ", drawn "
                      << expected << std::dec;
        }
    const std::size_t shownInside = static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height);
    // Integer division: 640 by 480 scaled pixels allow 1536 to differ, an area below 200 allows
    // none.
    const std::size_t allowed = fit.isWhole() ? 0 : shownInside / 200;
    if (differing > allowed || barsLit > 0)
        return ::testing::AssertionFailure()
            << differing << " of " << shownInside << " pixels of the picture differ (" << allowed << " allowed),"
            << first.str() << "; " << barsLit << " pixels beside it are not black";
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
