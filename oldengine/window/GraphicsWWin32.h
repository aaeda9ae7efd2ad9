#pragma once
#include "oldengine/window/Graphics.h"

namespace platform::gdi {
class DeviceContext;
}

namespace window {

class CDCWin32;

// The drawing interface over a device context (a window's surface). Honours
// the translation but not the scales, rotation or flip; colours are drawn
// opaque unless an operation says otherwise.
class GraphicsWWin32 : public Graphics {
public:
    // Takes a reference on the holder (when given) and saves its state, which
    // dispose restores.
    explicit GraphicsWWin32(CDCWin32* dc);
    ~GraphicsWWin32() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsWWin32"; }

    bool drawImage(ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source, double sx,
                   double sy, double rotation, int32_t flip) override;
    bool drawImage(ImageBase* image, int32_t x, int32_t y) override;
    void clipRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void excludeClipRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setClip(util::Region* region) override;
    util::RectangleNM getClipBounds() override;
    Graphics* create() override;
    void dispose() override;
    Graphics* beginRenderToTexture(int32_t&, int32_t&) override { return nullptr; }
    void endRenderToTexture(ImageBase*, int32_t, int32_t) override {}
    // Not translated.
    void fillOval(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) override;
    void drawString(const lang::String& text, int32_t x, int32_t y) override;
    void drawChars(const char* text, int32_t offset, int32_t length, int32_t x, int32_t y) override;
    // Width below 2: the line's points up to but not including the end, each
    // through setPixel (untranslated here); wider: a pen of that width.
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) override;
    int32_t drawPolyline(const Polygon& polygon, int32_t width) override;
    int32_t drawPolygon(const Polygon& polygon) override;
    void fillPolygon(const Polygon& polygon) override;
    // Laid out in the rectangle (not translated), lines too long cut short
    // with an ellipsis.
    void drawText(const lang::String& text, const util::RectangleNM& rect) override;
    void setFont(Font* newFont) override;
    // 51 joined lines with the context's pen.
    void drawCurve(const CurvePoint* points, int32_t count, int32_t x, int32_t y, double scale) override;
    void fillCurve(const CurvePoint* points, int32_t count, double scale) override;

    // Makes sure a device context is attached (the window's is given at
    // construction).
    virtual void acquireDC() {}
    // A new region of the context's clip, owned by the caller.
    virtual util::Region* getClip();

protected:
    // Takes a reference on the holder and saves its state.
    void attach(CDCWin32* dc);
    // The attached context after acquireDC, or null.
    platform::gdi::DeviceContext* context();
    void drawTextAt(const char* text, int32_t length, int32_t x, int32_t y);
    // The polygon's translated points joined (closed: back to the first) with
    // a pen of the width and the colour; 1 when drawn.
    int32_t strokePolygon(const Polygon& polygon, int32_t width, bool closed);
    // Restores the context's saved state and releases it, under the
    // process-wide GDI lock.
    void detach();

    CDCWin32* m_dc = nullptr;

private:
    int32_t m_savedState = 0;
};

} // namespace window
