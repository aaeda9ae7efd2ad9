#pragma once
#include "oldengine/window/GraphicsIMixin.h"
#include "oldengine/window/GraphicsWWin32.h"

namespace window {

// The drawing interface over an image: images, fills and pixels in software
// on the image's pixels, text, lines and shapes with GDI on its DIB section
// (whose device context is attached on first use). Coordinates are
// translated before they reach the pixel routines.
class GraphicsIWin32 : public GraphicsWWin32, public GraphicsIMixin {
public:
    // References on the image and the helper (made on first use when null).
    GraphicsIWin32(ImageBase* image, FancyHelper* helper);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsIWin32"; }

    // A GDI copy for an opaque image when both have DIB sections and the draw
    // mode is not additive; otherwise the software blits through the balance
    // colour, clipped to the context's clip or the clip area.
    bool drawImage(ImageBase* image, int32_t x, int32_t y) override;
    using GraphicsWWin32::drawImage;
    bool drawImageShadow(ImageBase* image, int32_t x, int32_t y) override;
    void setPixel(int32_t x, int32_t y) override;
    // Blends by the colour's alpha over the pixel; opaque result.
    void setPixel(int32_t x, int32_t y, uint32_t colour) override;
    // 0 outside the image.
    uint32_t getPixel(int32_t x, int32_t y) override;
    // Replaces the clip area (it does not narrow it); an attached context's
    // clip is narrowed as well.
    void clipRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    Graphics* create() override;
    using GraphicsWWin32::fillRect;
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    FancyHelper* getFancyHelper() override { return fancyHelper(); }
    void acquireDC() override;

    // 1 additive, anything else normal; answers the previous mode.
    int32_t setDrawMode(int32_t mode);
    // Lays the 0xAARRGGBB colour over the rectangle by its alpha.
    void blendFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);

private:
    // Calls fn(rectangle) for each rectangle drawing may reach: those of the
    // attached context's clip, or the clip area.
    template <class Fn>
    void forEachClipRect(Fn&& fn);
};

} // namespace window
