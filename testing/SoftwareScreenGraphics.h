#pragma once
#include "oldengine/window/Graphics.h"

#include <cstdint>
#include <vector>

namespace testing_support {

// A software stand-in for the older engine's screen graphics, for headless
// drawing tests and benchmarks: it draws into a block of 0xAARRGGBB pixels
// with the geometry of the Direct3D screen graphics. create and dispose
// save and restore the drawing state and a matrix stack; translate, scale,
// rotate and flip multiply the top matrix; an image is a quad of its source
// rectangle about its centre (corners at -0.5 - w/2 .. w - w/2 - 0.5, so an
// untransformed image lands on whole pixels), sampled at pixel centres from
// the nearest texel, its colours times the balance / 128, its alpha times
// the balance alpha (scaled by the graphics' alpha) / 128, blended over the
// surface. Fills ignore the matrix and use the translation, as the screen
// graphics do. Everything is clipped to the clip rectangle, which starts as
// the whole surface. Render to texture draws into a second block that
// endRenderToTexture copies into the image. Text, lines, polygons and
// curves are not drawn.
class SoftwareScreenGraphics : public window::Graphics {
public:
    SoftwareScreenGraphics(int32_t width, int32_t height, uint32_t background = 0xFF000000u);

    const char* getClassName() const override { return "SoftwareScreenGraphics"; }

    bool drawImage(window::ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source,
                   double sx, double sy, double rotation, int32_t flipBits) override;
    bool drawImage(window::ImageBase* image, int32_t x, int32_t y) override;
    Graphics* create() override;
    void dispose() override;
    Graphics* beginRenderToTexture(int32_t& width, int32_t& height) override;
    void endRenderToTexture(window::ImageBase* image, int32_t width, int32_t height) override;
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) override;
    void translate(int32_t dx, int32_t dy) override;
    bool scale(double sx, double sy) override;
    using Graphics::scale;
    bool rotate(double degrees) override;
    bool flip(int32_t bits) override;

    void fillOval(int32_t, int32_t, int32_t, int32_t) override {}
    void drawString(const lang::String&, int32_t, int32_t) override {}
    void drawChars(const char*, int32_t, int32_t, int32_t, int32_t) override {}
    void drawLine(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    int32_t drawPolyline(const window::Polygon&, int32_t) override { return 0; }
    int32_t drawPolygon(const window::Polygon&) override { return 0; }
    void fillPolygon(const window::Polygon&) override {}
    void drawText(const lang::String&, const util::RectangleNM&) override {}
    void drawCurve(const window::CurvePoint*, int32_t, int32_t, int32_t, double) override {}
    void fillCurve(const window::CurvePoint*, int32_t, double) override {}

    // Every pixel of the surface becomes the colour.
    void fill(uint32_t colour);
    const std::vector<uint32_t>& pixels() const { return m_screen.pixels; }
    int32_t width() const { return m_screen.width; }
    int32_t height() const { return m_screen.height; }
    // Drawing states saved by create or beginRenderToTexture and not yet
    // given back.
    int32_t openStates() const { return int32_t(m_matrices.size()) - 1; }

private:
    // x' = a x + b y + e, y' = c x + d y + f.
    struct Affine {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        Affine then(const Affine& inner) const;
    };
    struct Surface {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;
    };

    Affine& top() { return m_matrices.back(); }
    void pushState();
    void popState();
    Surface& target() { return renderingToTexture ? m_texture : m_screen; }
    // The clip rectangle cut to the target: left, top, right, bottom.
    void clipBox(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
    static void blend(uint32_t& dest, uint32_t colour, int32_t alpha);

    Surface m_screen;
    Surface m_texture;
    std::vector<Affine> m_matrices;
};

} // namespace testing_support
