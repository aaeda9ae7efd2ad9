#pragma once
#include "games/larder/engine/Graphics.h"
#include "oldengine/window/FancyHelper.h"

#include <span>
#include <vector>

namespace larder {

// Draws into an image: pictures with per-pixel alpha, colour balance,
// drop shadows and additive light are composited in software by the pixel
// helper; text, polygons, ovals and regions go through the image's device
// context, acquired when first needed.
class GraphicsI : public Graphics {
public:
    // The helper (counted) may be null: one is made on first use.
    GraphicsI(Image* image, FancyHelper* helper);
    ~GraphicsI() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsI"; }

    bool drawImage(Image* image, int32_t x, int32_t y) override;
    bool drawShadow(Image* image, int32_t x, int32_t y) override;
    void setPixel(int32_t x, int32_t y) override;
    void setPixel(int32_t x, int32_t y, uint32_t colour) override;
    uint32_t getPixel(int32_t x, int32_t y) override;
    void clipRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
    Graphics* create() override;
    void dispose() override;
    void fillRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) override;
    FancyHelper* getFancyHelper() override;
    void acquireDC() override;

    Image* getImage() const { return m_image; }

private:
    // The rectangles drawing may touch: the device clip's (when a context
    // is acquired) within the clip rectangle.
    std::vector<platform::gdi::Rect> clipRects();
    window::PixelTarget target();
    // Composites the helper's source at (x, y) by the draw mode.
    void compose(int32_t x, int32_t y, bool shadowOnly);
    // Adds the pixels of the area (in image pixels) inside the clip to the
    // drawing counts of a measured run, when asked for.
    void countDrawn(const platform::gdi::Rect& area, std::span<const platform::gdi::Rect> clips);

    Image* m_image;
    FancyHelper* m_helper;
    util::RectangleNM m_clip;
};

} // namespace larder
