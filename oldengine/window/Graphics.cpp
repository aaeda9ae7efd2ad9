#include "oldengine/window/Graphics.h"

#include "oldengine/window/Font.h"
#include "oldengine/window/Region.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cmath>

namespace window {
namespace {

int32_t byteRange(int32_t value) { return std::clamp(value, 0, 255); }

// A point of the local space in the target's pixels: the offset times the
// scale, truncated, from the origin. Scales multiply down nested sprites (a
// script may scale each by up to 1000) and positions reach the edge of the
// plane, so the product may lie far beyond any int: it stays a double until
// it is brought within range.
double scaledFrom(double origin, int32_t offset, double scale) { return origin + std::trunc(offset * scale); }

// The translation stays within half the int range, so that a point of the
// plane added to it still fits 32 bits; only an origin far off any screen
// moves. NaN (an infinite scale times 0) gives 0.
int32_t keptTranslation(double origin)
{
    constexpr double limit = double(1 << 30);
    return std::isnan(origin) ? 0 : int32_t(std::clamp(origin, -limit, limit));
}

} // namespace

Graphics::~Graphics()
{
    while (GraphicsDataStorage* top = savedStates) {
        savedStates = top->previous;
        delete top;
    }
    lang::release(font);
}

bool Graphics::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Graphics") || Object::isInstanceOf(className);
}

Graphics* Graphics::restoreState(const GraphicsDataStorage* saved)
{
    translateX = saved->translateX;
    translateY = saved->translateY;
    scaleX = saved->scaleX;
    scaleY = saved->scaleY;
    color.argb = saved->color;
    colorBalance.argb = saved->colorBalance;
    for (int i = 0; i < 4; ++i)
        cornerColors[i].argb = saved->cornerColors[i];
    cornerColorsSet = saved->cornerColorsSet;
    alpha = saved->alpha;
    clip.setBounds(saved->clip);
    if (saved->renderMode != renderMode && setRenderMode(saved->renderMode))
        renderMode = saved->renderMode;
    return this;
}

Graphics::GraphicsDataStorage* Graphics::saveState(GraphicsDataStorage* previous)
{
    auto* saved = new GraphicsDataStorage;
    saved->previous = previous;
    saved->translateX = translateX;
    saved->translateY = translateY;
    saved->scaleX = scaleX;
    saved->scaleY = scaleY;
    saved->color = color.argb;
    saved->colorBalance = colorBalance.argb;
    for (int i = 0; i < 4; ++i)
        saved->cornerColors[i] = cornerColors[i].argb;
    saved->cornerColorsSet = cornerColorsSet;
    saved->alpha = alpha;
    saved->clip.setBounds(clip);
    saved->renderMode = renderMode;
    return saved;
}

bool Graphics::setRenderMode(int32_t) { return false; }

bool Graphics::drawImageTopLeft(ImageBase* image, int32_t x, int32_t y, const util::RectangleNM& source, double sx,
                                double sy, double rotation, int32_t flipBits)
{
    return drawImage(image, x + (source.width >> 1), y + (source.height >> 1), source, sx, sy, rotation, flipBits);
}

bool Graphics::drawImageShadow(ImageBase*, int32_t, int32_t) { return false; }

void Graphics::setPixel(int32_t x, int32_t y) { setPixel(x, y, color.argb); }

void Graphics::setPixel(int32_t, int32_t, uint32_t) {}

uint32_t Graphics::getPixel(int32_t, int32_t) { return 0; }

void Graphics::clipRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Both edges are kept on the plane, not the corner and the size: the
    // clip, inside the target, narrows as it would have, and a rectangle
    // reaching past the plane on both sides still covers the target.
    const double left = scaledFrom(translateX, x, scaleX), top = scaledFrom(translateY, y, scaleY);
    const int32_t l = util::truncatedOntoPlane(left), t = util::truncatedOntoPlane(top);
    const util::RectangleNM r(l, t, util::truncatedOntoPlane(scaledFrom(left, width, scaleX)) - l,
                              util::truncatedOntoPlane(scaledFrom(top, height, scaleY)) - t);
    // Rectangles that only touch do not overlap: the clip becomes empty.
    clip.intersect(r);
}

platform::ReportBox Graphics::targetBox(const util::RectangleNM& rect) const
{
    return {static_cast<float>(rect.x * scaleX + translateX), static_cast<float>(rect.y * scaleY + translateY),
            static_cast<float>(rect.width * scaleX), static_cast<float>(rect.height * scaleY)};
}

void Graphics::excludeClipRect(int32_t, int32_t, int32_t, int32_t) {}

void Graphics::setClip(util::Region*) {}

util::Region* Graphics::getClipRegion()
{
    auto* region = new util::Region;
    region->add(clip);
    return region;
}

util::RectangleNM Graphics::getClipBounds() { return clip; }

void Graphics::drawRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t r = x + width - 1, b = y + height - 1;
    drawLine(x, y, r, y, 2);
    drawLine(r, y, r, b, 2);
    drawLine(r, b, x, b, 2);
    drawLine(x, b, x, y, 2);
}

void Graphics::setFont(Font* newFont)
{
    if (newFont)
        newFont->addRef();
    lang::release(font);
    font = newFont;
}

void Graphics::translate(int32_t dx, int32_t dy)
{
    translateX = keptTranslation(scaledFrom(translateX, dx, scaleX));
    translateY = keptTranslation(scaledFrom(translateY, dy, scaleY));
}

bool Graphics::scale(double sx, double sy)
{
    scaleX *= sx;
    scaleY *= sy;
    return false;
}

void Graphics::setCornerColors(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3)
{
    cornerColors[0].argb = c0;
    cornerColors[1].argb = c1;
    cornerColors[2].argb = c2;
    cornerColors[3].argb = c3;
    cornerColorsSet = true;
}

uint32_t Graphics::getCornerColor(int32_t index) const
{
    if (cornerColorsSet && uint32_t(index) < 4)
        return cornerColors[index].argb;
    return colorBalance.argb;
}

uint32_t Graphics::getBalanceColor() const
{
    if (alpha == 128)
        return colorBalance.argb;
    const int64_t a = std::clamp<int64_t>(int64_t(alpha) * (colorBalance.argb >> 24) / 128, 0, 255);
    return (colorBalance.argb & 0x00FFFFFFu) | uint32_t(a) << 24;
}

void Graphics::setAlpha(int32_t value) { alpha = byteRange(value); }

void Graphics::setBalanceAlpha(int32_t value)
{
    colorBalance.argb = (colorBalance.argb & 0x00FFFFFFu) | uint32_t(byteRange(value)) << 24;
}

} // namespace window
