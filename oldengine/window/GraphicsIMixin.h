#pragma once
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/FancyHelper.h"

#include <cstdint>

namespace window {

class ImageBase;

// The state that the graphics drawing into an image share: the target image,
// the software pixel helper, the clip area in the image's pixels and the draw
// mode (0 blend, 1 additive), with the software forms of pixel, fill and
// shadow drawing.
class GraphicsIMixin {
public:
    // Takes a reference on the image and on the helper (when given).
    GraphicsIMixin(ImageBase* image, FancyHelper* helper);
    virtual ~GraphicsIMixin();
    GraphicsIMixin(const GraphicsIMixin&) = delete;
    GraphicsIMixin& operator=(const GraphicsIMixin&) = delete;

    // The whole image intersected with the rectangle; replaces the clip area.
    void setImageClip(int32_t x, int32_t y, int32_t width, int32_t height);
    // Inside the image the pixel becomes the colour, opaque.
    void setImagePixel(int32_t x, int32_t y, uint32_t colour);
    // The clip area within the rectangle, in the colour tinted by the helper's
    // balance.
    void fillImageRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
    // Darkens the target under the image's shape, within the clip area.
    void drawShadow(ImageBase* image, int32_t x, int32_t y);

    // The helper, made on first use.
    FancyHelper* fancyHelper();
    // The target's pixels (loaded when needed); null pixels when none.
    PixelTarget pixelTarget();
    platform::gdi::Rect clipAreaRect() const;

    ImageBase* targetImage;
    FancyHelper* helper;
    util::RectangleNM clipArea;
    int32_t drawMode = 0;
};

} // namespace window
