#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/ColorWin32.h"

#include <cstdint>

namespace platform {
class FrameReport;
struct ReportBox;
} // namespace platform

namespace util {
class Region;
}

namespace window {

class FancyHelper;
class Font;
class GraphicsParticle;
class ImageBase;

// Points of a polygon for the drawing operations.
struct Polygon {
    const int32_t* xpoints;
    const int32_t* ypoints;
    int32_t npoints;
};

// One (x, y) control point of a Bezier curve.
struct CurvePoint {
    int32_t x;
    int32_t y;
};

// The engine's drawing context: the drawing state (translation, scales,
// colours, clip rectangle, font, render mode and a stack of saved states) and
// every drawing operation. The sprite engine draws only through it; the GDI
// graphics of windows and images and the Direct3D graphics implement it.
class Graphics : public lang::Object {
public:
    // One saved drawing state, linked to the one saved before it.
    class GraphicsDataStorage {
    public:
        virtual ~GraphicsDataStorage() = default;

        GraphicsDataStorage* previous = nullptr;
        int32_t translateX = 0, translateY = 0;
        double scaleX = 1.0, scaleY = 1.0;
        uint32_t color = 0;
        uint32_t colorBalance = 0;
        uint32_t cornerColors[4] = {};
        bool cornerColorsSet = false;
        int32_t alpha = 128;
        util::RectangleNM clip;
        int32_t renderMode = 0;
    };

    // Frees every state still saved and releases the font.
    ~Graphics() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Graphics"; }

    // Copies the saved state back; the render mode only when it differs and
    // setRenderMode accepts it.
    virtual Graphics* restoreState(const GraphicsDataStorage* saved);
    // A new saved state of the current one, linked to previous; the caller
    // keeps it.
    virtual GraphicsDataStorage* saveState(GraphicsDataStorage* previous);
    // 0 alpha blending, 1 additive; false when not supported.
    virtual bool setRenderMode(int32_t mode);
    // The source rectangle centred on the point, scaled and rotated about it;
    // flip 1 mirrors horizontally, 2 vertically, 3 both.
    virtual bool drawImage(ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source,
                           double scaleX, double scaleY, double rotation, int32_t flip) = 0;
    virtual bool drawImage(ImageBase* image, int32_t x, int32_t y) = 0;
    virtual bool drawImageTopLeft(ImageBase* image, int32_t x, int32_t y, const util::RectangleNM& source,
                                  double scaleX, double scaleY, double rotation, int32_t flip);
    // Darkens the surface under the image's shape; false when not supported.
    virtual bool drawImageShadow(ImageBase* image, int32_t x, int32_t y);
    virtual void setPixel(int32_t x, int32_t y);
    virtual void setPixel(int32_t x, int32_t y, uint32_t colour);
    virtual uint32_t getPixel(int32_t x, int32_t y);
    // Narrows the clip to the rectangle (in drawing coordinates).
    virtual void clipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void excludeClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void setClip(util::Region* region);
    // A new region holding the clip, owned by the caller.
    virtual util::Region* getClipRegion();
    virtual util::RectangleNM getClipBounds();
    // A context to draw one paint into (null when it cannot draw), closed by
    // dispose.
    virtual Graphics* create() = 0;
    virtual void dispose() = 0;
    virtual Graphics* beginRenderToTexture(int32_t& width, int32_t& height) = 0;
    virtual void endRenderToTexture(ImageBase* image, int32_t width, int32_t height) = 0;
    virtual void fillOval(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Four lines of width 2 along the rectangle's inner edges.
    virtual void drawRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) = 0;
    // Text with its baseline at y.
    virtual void drawString(const lang::String& text, int32_t x, int32_t y) = 0;
    virtual void drawChars(const char* text, int32_t offset, int32_t length, int32_t x, int32_t y) = 0;
    virtual void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) = 0;
    virtual int32_t drawPolyline(const Polygon& polygon, int32_t width) = 0;
    virtual int32_t drawPolygon(const Polygon& polygon) = 0;
    virtual void fillPolygon(const Polygon& polygon) = 0;
    // Text laid out in the rectangle.
    virtual void drawText(const lang::String& text, const util::RectangleNM& rect) = 0;
    // Keeps the font (one reference taken, the previous one released).
    virtual void setFont(Font* newFont);
    virtual void drawCurve(const CurvePoint* points, int32_t count, int32_t x, int32_t y, double scale) = 0;
    virtual void fillCurve(const CurvePoint* points, int32_t count, double scale) = 0;
    virtual bool beginDrawing() { return false; }
    virtual void endDrawing() {}
    virtual void clear() {}
    virtual int32_t RestoreDevice(bool) { return 1; }
    virtual int32_t recreateDevice(bool) { return 1; }
    virtual int32_t getCoopTries() { return 0; }
    virtual void setCoopTries(int32_t) {}
    virtual void releaseDeviceResources(bool) {}
    virtual GraphicsParticle* createParticleRenderer() { return nullptr; }
    virtual void getBackBuffer(int32_t, int32_t, int32_t, int32_t, uint32_t*) {}
    virtual void beginMask() {}
    virtual void endMask() {}
    virtual void useMask(bool) {}
    virtual void setMaskInverted(bool) {}
    virtual FancyHelper* getFancyHelper() { return nullptr; }
    virtual void setAlphaBlend(bool) {}
    // Moves the translation by the distance times the scale, truncated; it
    // stays within 2^30 of the origin, so that adding a point of the plane
    // cannot overflow.
    virtual void translate(int32_t dx, int32_t dy);
    // Multiplies the scales; false: drawing itself is not transformed.
    virtual bool scale(double sx, double sy);
    virtual bool scale(double s) { return scale(s, s); }
    virtual bool rotate(double) { return false; }
    virtual bool flip(int32_t) { return false; }

    void setCornerColors(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
    // Corner colour index when set, otherwise the colour balance.
    uint32_t getCornerColor(int32_t index) const;
    // The colour balance, its alpha byte scaled by alpha / 128 (at most 255).
    uint32_t getBalanceColor() const;
    void clipRect(const util::RectangleNM& rect) { clipRect(rect.x, rect.y, rect.width, rect.height); }
    // A rectangle in drawing coordinates brought to the target's pixels, as
    // clipRect brings it (rotation aside).
    platform::ReportBox targetBox(const util::RectangleNM& rect) const;
    // Kept within 0-255.
    void setAlpha(int32_t value);
    void setBalanceAlpha(int32_t value);

    int32_t translateX = 0;
    int32_t translateY = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    ColorWin32 color{0xFF000000u};
    ColorWin32 colorBalance{0x80808080u};
    ColorWin32 cornerColors[4];
    bool cornerColorsSet = false;
    bool renderingToTexture = false;
    int32_t alpha = 128;
    util::RectangleNM clip;
    int32_t renderMode = 0;
    Font* font = nullptr;
    GraphicsDataStorage* savedStates = nullptr;
    // The gallery's report of what is drawn through this graphics (and the
    // ones it creates); null, the usual case, when no one asked for one.
    platform::FrameReport* frameReport = nullptr;
};

} // namespace window
