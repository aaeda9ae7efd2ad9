#pragma once
#include "games/larder/engine/Color.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/Region.h"
#include "platform/gdi/Geometry.h"

#include <cstdint>
#include <vector>

namespace larder {

class CDC;
class FancyHelper;
class Font;
class Image;

// The drawing interface of the GDI layer. Every coordinate given is offset by
// the translation, except drawText's rectangle. A graphics is made, used and
// disposed on one thread; dispose gives the device context state back.
class Graphics : public lang::Object {
public:
    ~Graphics() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Graphics"; }

    virtual bool drawImage(Image* image, int32_t x, int32_t y) = 0;
    virtual bool drawShadow(Image*, int32_t, int32_t) { return false; }
    virtual void setPixel(int32_t, int32_t) {}
    virtual void setPixel(int32_t, int32_t, uint32_t) {}
    virtual uint32_t getPixel(int32_t, int32_t) { return 0; }
    // 0 normal, 1 additive; answers the old mode.
    virtual int32_t setDrawMode(int32_t mode);
    virtual void clipRect(int32_t x, int32_t y, int32_t w, int32_t h);
    virtual void excludeClipRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The region is in the graphics' coordinates.
    virtual void setClip(const util::Region& region);
    // A new region of the clip, owned by the caller.
    virtual util::Region* getClipRegion();
    virtual util::RectangleNM getClipBounds();
    // A sub-graphics with its own state, owned by the caller.
    virtual Graphics* create() = 0;
    virtual void dispose();
    virtual void fillOval(int32_t x, int32_t y, int32_t w, int32_t h);
    virtual void fillRect(int32_t x, int32_t y, int32_t w, int32_t h);
    virtual void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    virtual void setColor(const Color& colour) { m_colour.value = colour.value; }
    virtual void drawString(const lang::String& text, int32_t x, int32_t y);
    virtual void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    virtual void drawPolygon(const std::vector<platform::gdi::Point>& points);
    virtual void fillPolygon(const std::vector<platform::gdi::Point>& points);
    virtual void drawText(const lang::String& text, const util::RectangleNM& box);
    // The Bezier curve over the control points, scaled, its origin at (x, y)
    // scaled, drawn as joined lines in the current colour.
    virtual void drawCurve(const std::vector<platform::gdi::Point>& points, double x, double y, double scale);
    // The same curve (without the offset) filled black.
    virtual void fillCurve(const std::vector<platform::gdi::Point>& points, double scale);
    virtual void setFont(Font* font);
    void getTranslation(int32_t& x, int32_t& y) const
    {
        x = m_translateX;
        y = m_translateY;
    }
    virtual void translate(int32_t dx, int32_t dy)
    {
        m_translateX += dx;
        m_translateY += dy;
    }
    // The device context, acquired first; no reference is passed.
    virtual CDC* getDC();
    virtual FancyHelper* getFancyHelper() { return nullptr; }
    virtual void acquireDC() {}

    uint32_t color() const { return m_colour.value; }
    int32_t drawMode() const { return m_drawMode; }

protected:
    Graphics() = default;
    // Keeps the context (a reference is taken) and saves its state.
    void useDC(CDC* dc);

    Color m_colour;
    CDC* m_dc = nullptr;
    int m_savedDC = 0;
    Font* m_font = nullptr;
    int32_t m_translateX = 0;
    int32_t m_translateY = 0;
    int32_t m_drawMode = 0;
};

} // namespace larder
