/*
 * Adds a centred draw of part of an image: it sets the clip area to the part's rectangle and then
 * calls the inherited drawImage for the whole image.
 */
#include "oldengine/window/GraphicsIWinDX.h"

#include "oldengine/window/ImageBase.h"

namespace window {

bool GraphicsIWinDX::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsIWinDX") || GraphicsIWin32::isInstanceOf(className);
}

bool GraphicsIWinDX::drawImage(ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source,
                               double, double, double, int32_t)
{
    const int32_t left = centreX - (source.width >> 1), top = centreY - (source.height >> 1);
    setImageClip(translateX + left, translateY + top, source.width, source.height);
    // Moves the image back by the source corner: with centreX 100, width 31 and source.x 10, left
    // is 85 and the image starts at 75.
    return drawImage(image, left - source.x, top - source.y);
}

Graphics* GraphicsIWinDX::create()
{
    auto* g = new GraphicsIWinDX(targetImage, helper);
    g->translateX = translateX;
    g->translateY = translateY;
    g->clipArea.setBounds(clipArea);
    return g;
}

} // namespace window
