/*
 * Paints images, rectangles and pixels by writing to the target image's pixels, and leaves text
 * and shapes to the GDI base class, whose context() calls acquireDC to attach the image's device
 * context when first needed. Two clips are therefore in play: clipArea, which holds from the
 * start, and the context's own clip, which takes over in forEachClipRect once a context is
 * attached. The translation is added here, before the mixin's routines are called.
 */
#include "oldengine/window/GraphicsIWin32.h"

#include "oldengine/window/CDCWin32.h"
#include "oldengine/window/ImageBase.h"
#include "oldengine/window/Region.h"

namespace window {

using platform::gdi::Rect;

GraphicsIWin32::GraphicsIWin32(ImageBase* image, FancyHelper* pixelHelper)
    : GraphicsWWin32(nullptr), GraphicsIMixin(image, pixelHelper)
{
}

bool GraphicsIWin32::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsIWin32") || GraphicsWWin32::isInstanceOf(className);
}

void GraphicsIWin32::acquireDC()
{
    if (m_dc)
        return;
    if (CDCWin32* dc = targetImage->getDC()) {
        attach(dc);
        // Brings the newly attached context into line with the clip area set while there was none.
        // When getDC answers null, m_dc stays null and the software paths go on with clipArea.
        dc->context().intersectClip(clipAreaRect());
    }
}

template <class Fn>
void GraphicsIWin32::forEachClipRect(Fn&& fn)
{
    if (!m_dc) {
        fn(clipAreaRect());
        return;
    }
    // getClip hands over a new Region, so it is released here after the loop.
    util::Region* region = getClip();
    if (const platform::gdi::Region* handle = region->getHandle())
        for (const Rect& r : handle->rects())
            fn(r);
    region->release();
}

bool GraphicsIWin32::drawImage(ImageBase* image, int32_t x, int32_t y)
{
    if (!image || !image->getData())
        return false;
    if (!image->hasAlpha && image->hasDIB() && targetImage->hasDIB() && drawMode != 1)
        return GraphicsWWin32::drawImage(image, x, y);
    const PixelTarget target = pixelTarget();
    if (!target.pixels)
        return false;
    FancyHelper* h = fancyHelper();
    // The helper may be shared with other graphics, so its source and balance are set before each
    // blit and not relied on from an earlier call.
    h->setSource(image);
    h->setBalance(getBalanceColor());
    const int32_t dx = x + translateX, dy = y + translateY;
    const bool destAlpha = targetImage->hasAlpha;
    const bool additive = drawMode == 1 && m_dc;
    forEachClipRect([&](const Rect& r) {
        if (!additive)
            h->blendBlit(r, target, dx, dy, destAlpha);
        else if (h->alpha != 0)
            h->addBlit(r, target, dx, dy, destAlpha);
    });
    targetImage->markChanged();
    return true;
}

bool GraphicsIWin32::drawImageShadow(ImageBase* image, int32_t x, int32_t y)
{
    drawShadow(image, x + translateX, y + translateY);
    return true;
}

void GraphicsIWin32::setPixel(int32_t x, int32_t y) { setImagePixel(x + translateX, y + translateY, color.argb); }

void GraphicsIWin32::setPixel(int32_t x, int32_t y, uint32_t colour)
{
    const int32_t a = int32_t(colour >> 24);
    // Full alpha skips the blend, which would fall just short: 255 over 0 gives 255 * 255 >> 8 =
    // 254.
    if (a == 255) {
        setImagePixel(x + translateX, y + translateY, colour);
        return;
    }
    const PixelTarget t = pixelTarget();
    x += translateX;
    y += translateY;
    if (!t.pixels || x < 0 || y < 0 || x >= targetImage->width || y >= t.height)
        return;
    uint32_t& p = t.pixels[size_t(y) * t.rowLength + x];
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t c = int32_t(colour >> shift & 0xFF), d = int32_t(p >> shift & 0xFF);
        // The weights a and 256 - a add up to 256, so alpha 0 leaves the channel as it was; 200
        // over 100 at alpha 128 gives (25600 + 12800) >> 8 = 150.
        result |= uint32_t((c * a + d * (256 - a)) >> 8) << shift;
    }
    p = result;
    targetImage->markChanged();
}

uint32_t GraphicsIWin32::getPixel(int32_t x, int32_t y)
{
    const PixelTarget t = pixelTarget();
    x += translateX;
    y += translateY;
    if (!t.pixels || x < 0 || y < 0 || x >= targetImage->width || y >= t.height)
        return 0;
    return t.pixels[size_t(y) * t.rowLength + x];
}

void GraphicsIWin32::clipRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    setImageClip(x + translateX, y + translateY, width, height);
    if (m_dc)
        m_dc->context().intersectClip(Rect::fromSize(x + translateX, y + translateY, width, height));
}

Graphics* GraphicsIWin32::create()
{
    // Both graphics share the image, the helper and an attached context, each holding its own
    // references. A helper not made yet is passed as null, and then each makes its own.
    auto* g = new GraphicsIWin32(targetImage, helper);
    if (m_dc)
        g->attach(m_dc);
    g->translateX = translateX;
    g->translateY = translateY;
    g->clipArea.setBounds(clipArea);
    return g;
}

void GraphicsIWin32::fillRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    fillImageRect(x + translateX, y + translateY, width, height, color.argb);
}

int32_t GraphicsIWin32::setDrawMode(int32_t mode)
{
    const int32_t previous = drawMode;
    drawMode = mode == 1 ? 1 : 0;
    return previous;
}

void GraphicsIWin32::blendFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    const PixelTarget t = pixelTarget();
    if (!t.pixels)
        return;
    const Rect area = Rect::fromSize(x + translateX, y + translateY, width, height);
    forEachClipRect([&](const Rect& r) { FancyHelper::blendFill(r.intersected(area), t, colour); });
    targetImage->markChanged();
}

} // namespace window
