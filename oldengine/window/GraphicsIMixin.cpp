/*
 * Draws into an image's pixels in software, in image coordinates with no translation added.
 * pixelTarget fetches the view of the pixels afresh for each operation, and a null view makes the
 * drawing return before anything is touched. Fills and shadows are limited by clipArea, which
 * setImageClip keeps inside the image, and the image is marked as changed once its pixels have
 * been written.
 */
#include "oldengine/window/GraphicsIMixin.h"

#include "oldengine/window/ImageBase.h"

namespace window {

// The image must not be null: its size gives the first clip area.
GraphicsIMixin::GraphicsIMixin(ImageBase* image, FancyHelper* pixelHelper)
    : targetImage(image), helper(pixelHelper), clipArea(0, 0, image->width, image->height)
{
    targetImage->addRef();
    // Not every way of drawing says what it changed (the device context's
    // does not): a picture drawn into is no longer taken for opaque.
    targetImage->markChanged();
    if (helper)
        helper->addRef();
}

GraphicsIMixin::~GraphicsIMixin()
{
    lang::release(targetImage);
    lang::release(helper);
}

FancyHelper* GraphicsIMixin::fancyHelper()
{
    if (!helper)
        helper = new FancyHelper;
    return helper;
}

PixelTarget GraphicsIMixin::pixelTarget()
{
    uint32_t* pixels = targetImage->getData();
    // rowLength counts pixels, not bytes: at 4 bytes each, a row of 400 bytes gives 100.
    return {pixels, pixels ? targetImage->bytesPerRow() / 4 : 0, pixels ? targetImage->height : 0};
}

platform::gdi::Rect GraphicsIMixin::clipAreaRect() const
{
    return platform::gdi::Rect::fromSize(clipArea.x, clipArea.y, clipArea.width, clipArea.height);
}

void GraphicsIMixin::setImageClip(int32_t x, int32_t y, int32_t width, int32_t height)
{
    clipArea.setBounds(util::RectangleNM(0, 0, targetImage->width, targetImage->height)
                           .intersection(util::RectangleNM(x, y, width, height)));
}

// Tests the image's bounds only; clipArea does not limit single pixels.
void GraphicsIMixin::setImagePixel(int32_t x, int32_t y, uint32_t colour)
{
    const PixelTarget t = pixelTarget();
    if (!t.pixels || x < 0 || y < 0 || x >= targetImage->width || y >= t.height)
        return;
    t.pixels[size_t(y) * t.rowLength + x] = colour | 0xFF000000u;
    targetImage->markChanged();
}

void GraphicsIMixin::fillImageRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    const PixelTarget t = pixelTarget();
    if (!t.pixels)
        return;
    const FancyHelper* h = fancyHelper();
    const platform::gdi::Rect area = clipAreaRect().intersected(platform::gdi::Rect::fromSize(x, y, width, height));
    // balanceColour takes red, green and blue apart: 0x00FF8040 goes in as 255, 128, 64.
    FancyHelper::fillPixels(area, t,
                            h->balanceColour(int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)));
    targetImage->markChanged();
}

void GraphicsIMixin::drawShadow(ImageBase* image, int32_t x, int32_t y)
{
    const PixelTarget t = pixelTarget();
    if (!t.pixels || !image)
        return;
    FancyHelper* h = fancyHelper();
    h->setSource(image);
    h->shadowBlit(clipAreaRect(), t, x, y);
    targetImage->markChanged();
}

} // namespace window
