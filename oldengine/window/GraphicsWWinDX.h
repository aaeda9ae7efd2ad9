#pragma once
#include "oldengine/window/Graphics.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/system/DrawComparison.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Window;
}

namespace window {

class GraphicsParticleDX;
class ImageWinDX;
class LostDeviceFlag;

// The engine's drawing on a window's client area through Direct3D 9. Every
// vertex is sent in screen pixels, transformed on the CPU by the engine's
// own matrix stack; images are drawn as textured quads per tile
// (ImageWinDX), fills and lines as coloured quads, particles as point
// sprites. One create/dispose pair brackets a paint: the first drawing
// operation begins the scene and clears, the outermost dispose presents.
//
// While the device keeps the back buffer from one present to the next, a
// paint draws only what differs from the last: its quads are held to the
// outermost dispose and compared with the last paint's
// (platform::DrawComparison), and only those touching the changed parts are
// drawn, clipped to them, over those parts cleared; the present is given
// the box around them, for the device to show only that part of the
// window. The picture is the same as a whole paint's. What reads or masks
// the picture (a back-buffer read, masks, particles, a clear, a picture
// drawn into a texture within the paint) draws the paint whole from there
// on.
class GraphicsWWinDX : public Graphics {
public:
    // The engine's matrix stack: every operation multiplies the top matrix
    // on the right, so the transform given last applies first.
    class QMMatrixStack {
    public:
        using Matrix = std::array<float, 16>; // row-major, applied as M p
        void push();
        void pop();
        void loadIdentity();
        void translate(float x, float y);
        void scale(float x, float y);
        void rotate(float degrees);
        // The top matrix, null when the stack is empty (logged).
        const Matrix* top() const;
        size_t depth() const { return m_nodes.size(); }
        // p' = M p for the point (x, y, 0, 1).
        static void apply(const Matrix& m, float x, float y, float& outX, float& outY);
        static Matrix multiply(const Matrix& a, const Matrix& b);
        static Matrix identity();

    private:
        void multiplyTop(const Matrix& right);
        std::vector<Matrix> m_nodes;
    };

    // Loads the Direct3D layer; tests put a stand-in in its place.
    using LibraryLoader = std::function<std::unique_ptr<platform::d3d9::Library>()>;
    static void setLibraryLoader(LibraryLoader loader);

    // The window's client size is the back buffer's.
    explicit GraphicsWWinDX(platform::Window* window);
    ~GraphicsWWinDX() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsWWinDX"; }

    void setLostDeviceFlag(LostDeviceFlag* flag) { m_lostFlag = flag; }
    int InitD3D(bool windowed, bool reset);
    int createDXDevice(bool windowed, bool reset);
    void releaseDevice();
    std::shared_ptr<platform::d3d9::VertexBuffer> createVertexBuffer(int index, int count);
    void beginScene();
    int testCooperativeLevel(bool quiet);
    void signalDeviceLost();
    void restoreResources();
    void releaseParticleBuffers();
    void removeParticleRenderer(GraphicsParticleDX* renderer);
    // Side lengths the device takes for a texture of at least that size.
    void textureSize(int32_t& width, int32_t& height) const;
    // The same for a device with those demands and limits.
    static void textureSize(int32_t& width, int32_t& height, bool powerOfTwo, bool squareOnly, int32_t maxWidth,
                            int32_t maxHeight);

    // The clip set-up of one draw: the scissor rectangle from the clip
    // rectangle (the device here always has the scissor test).
    void applyClip();
    // Quads stream through a ring of this many in the textured and the
    // coloured buffer: each is appended without touching what the device
    // still draws from, and only a full ring starts again with a discarding
    // lock, so a frame of many images never waits for the device.
    static constexpr int kQuadRing = 1024;
    // Bytes of one vertex of the textured buffer (index 0): position and
    // rhw, colour, texture coordinates; ImageWinDX writes its quads so.
    static constexpr int kTexturedStride = 28;
    // The factor that turns the engine's degrees into radians, for the
    // matrix stack and for rotated images alike.
    static constexpr float kDegreesToRadians = 0.017453292f;
    // One quad of the textured buffer (index 0, drawn from texture) or the
    // coloured one (index 1), in the graphics' clip: drawn now, or held to
    // the end of a paint that draws only what changed.
    void submitQuad(int index, const void* vertices, const std::shared_ptr<platform::d3d9::Texture>& texture);
    // One coloured quad, corners offset by the integer translation.
    void fillQuad(const float (&xs)[4], const float (&ys)[4], uint32_t colour);
    // The vertex colours of a quad (doubled alpha); whether corner colours
    // were used.
    bool getQuadColors(uint32_t (&colours)[4]) const;

    platform::d3d9::Device* device() const { return m_device.get(); }
    const std::shared_ptr<platform::d3d9::VertexDeclaration>& texturedDeclaration() const
    {
        return m_texturedDeclaration;
    }
    QMMatrixStack& matrices() { return m_matrices; }
    int32_t maxTextureWidth() const { return m_maxTextureWidth; }
    int32_t maxTextureHeight() const { return m_maxTextureHeight; }
    int32_t clientWidth() const { return m_clientWidth; }
    int32_t clientHeight() const { return m_clientHeight; }
    int32_t drawingDepth() const { return m_drawingDepth; }

    // Paints draw only what changed while the device keeps the back buffer
    // (on by default); the picture is the same either way.
    void setDamageRegions(bool on) { m_damageOn = on; }
    // The next paint draws the whole picture: the window was switched,
    // resized or restored.
    void drawWholeNextPaint();
    // The share of the picture (0 .. 1) the last paint drew anew.
    float drawnShare() const { return m_drawnShare; }
    // The quads a paint holds are drawn, the whole picture, and the rest of
    // the paint at once: for what reads the picture or draws other than by
    // quads. Nothing outside such a paint.
    void drawNow();
    int32_t maskMode() const { return m_maskMode; }

    bool setRenderMode(int32_t mode) override;
    bool drawImage(ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source, double scaleX,
                   double scaleY, double rotation, int32_t flip) override;
    bool drawImage(ImageBase* image, int32_t x, int32_t y) override;
    bool drawImageShadow(ImageBase*, int32_t, int32_t) override { return false; }
    void setPixel(int32_t, int32_t, uint32_t) override {}
    Graphics* create() override;
    void dispose() override;
    Graphics* beginRenderToTexture(int32_t& width, int32_t& height) override;
    void endRenderToTexture(ImageBase* image, int32_t width, int32_t height) override;
    void fillOval(int32_t, int32_t, int32_t, int32_t) override { beginScene(); }
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) override;
    void drawString(const lang::String&, int32_t, int32_t) override {}
    void drawChars(const char*, int32_t, int32_t, int32_t, int32_t) override {}
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) override;
    int32_t drawPolyline(const Polygon& polygon, int32_t width) override;
    int32_t drawPolygon(const Polygon& polygon) override;
    void fillPolygon(const Polygon&) override {}
    void drawText(const lang::String&, const util::RectangleNM&) override {}
    void drawCurve(const CurvePoint*, int32_t, int32_t, int32_t, double) override {}
    void fillCurve(const CurvePoint*, int32_t, double) override {}
    bool beginDrawing() override;
    void endDrawing() override;
    void clear() override;
    int32_t RestoreDevice(bool windowed) override;
    int32_t recreateDevice(bool windowed) override;
    int32_t getCoopTries() override { return m_coopTries; }
    void setCoopTries(int32_t tries) override { m_coopTries = tries; }
    void releaseDeviceResources(bool immediately) override;
    GraphicsParticle* createParticleRenderer() override;
    void getBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* pixels) override;
    void beginMask() override;
    void endMask() override;
    void useMask(bool writing) override;
    void setMaskInverted(bool inverted) override { m_maskInverted = inverted; }
    void setAlphaBlend(bool on) override;
    void translate(int32_t dx, int32_t dy) override;
    bool scale(double sx, double sy) override;
    using Graphics::scale;
    bool rotate(double degrees) override;
    bool flip(int32_t bits) override;

private:
    // A vertex of the coloured buffer (index 1): position, rhw and colour.
    struct ColouredVertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    static constexpr int kColouredStride = 20;
    static_assert(sizeof(ColouredVertex) == kColouredStride);

    // A quad held to the end of its paint, with what the device reads for
    // it besides the vertices.
    struct HeldQuad {
        int index = 0;
        std::array<unsigned char, 4 * kTexturedStride> vertices{};
        std::shared_ptr<platform::d3d9::Texture> texture;
        platform::d3d9::Rect scissor;
        std::uint32_t blend[3] = {};
    };

    static void log(const std::string& line);
    // The scissor rectangle of the clip rectangle.
    platform::d3d9::Rect clipScissor() const;
    // Writes one quad (4 vertices of the buffer's layout) and draws it as a
    // fan inside scissor; false when there is no buffer or the lock fails.
    bool drawQuad(int index, const void* vertices, const platform::d3d9::Rect& scissor);
    void issueQuad(int index, const void* vertices, const std::shared_ptr<platform::d3d9::Texture>& texture,
                   const platform::d3d9::Rect& scissor);
    void holdQuad(int index, const void* vertices, const std::shared_ptr<platform::d3d9::Texture>& texture);
    // Draws a held quad, inside area when one is given.
    void drawHeld(const HeldQuad& quad, const platform::d3d9::Rect* area);
    // Clears target and depth inside area (target and depth start as at a
    // new scene's).
    void clearArea(const platform::d3d9::Rect& area);
    // At the end of a paint that held its quads: compares them with the last
    // paint's and draws the changed parts.
    void drawChangedParts();
    void copyTextureToImage(ImageBase* image, int32_t width, int32_t height);
    void applyRenderMode(int32_t mode);
    // Stencil and blend states that write shapes into the mask (mode 2).
    void writeMaskStates();

    // Adds the pixels of a quad (the four corners as drawQuad takes them)
    // inside the clip and the target to the drawing counts.
    void countDrawn(platform::FrameReport& counts, const void* vertices, int stride,
                    const platform::d3d9::Rect& scissor) const;

    platform::Window* m_window;
    // The drawing counts of a measured run; null unless asked for.
    platform::FrameReport* m_drawingCounts;
    int32_t m_clientWidth = 0;
    int32_t m_clientHeight = 0;
    LostDeviceFlag* m_lostFlag = nullptr;
    std::unique_ptr<platform::d3d9::Direct3D> m_direct3D;
    std::unique_ptr<platform::d3d9::Device> m_device;
    platform::d3d9::PresentParameters m_parameters;
    std::shared_ptr<platform::d3d9::VertexDeclaration> m_texturedDeclaration;
    std::shared_ptr<platform::d3d9::VertexDeclaration> m_colouredDeclaration;
    std::shared_ptr<platform::d3d9::VertexBuffer> m_buffers[3];
    int32_t m_quadPosition[2] = {0, 0};
    std::shared_ptr<platform::d3d9::Texture> m_targetTexture;
    std::shared_ptr<platform::d3d9::Surface> m_savedTarget;
    int32_t m_targetWidth = 0;
    int32_t m_targetHeight = 0;
    QMMatrixStack m_matrices;
    std::vector<GraphicsParticleDX*> m_particleRenderers;
    int32_t m_maskMode = 0;
    bool m_maskInverted = false;
    int32_t m_maxTextureWidth = 0;
    int32_t m_maxTextureHeight = 0;
    bool m_scissorSupported = false;
    bool m_alphaTestSupported = false;
    bool m_squareOnly = false;
    bool m_powerOfTwo = false;
    bool m_sceneBegun = false;
    bool m_bWindowed = true;
    int32_t m_resetFailures = 0;
    int32_t m_coopTries = 0;
    unsigned m_behaviour = 0;
    int32_t m_drawingDepth = 0;
    // The paint under way holds its quads (m_heldQuads) to compare them
    // with the last paint's (m_lastQuads, whose textures stay alive so that
    // no new texture takes an address the comparison still knows).
    bool m_damageOn = true;
    bool m_holding = false;
    platform::DrawComparison m_damage;
    std::vector<HeldQuad> m_heldQuads;
    std::vector<HeldQuad> m_lastQuads;
    float m_drawnShare = 1.0f;
    // What the paint under way changed, for the present to show only that:
    // the box around its changed parts; none when it is drawn whole.
    std::optional<platform::d3d9::Rect> m_changedArea;
};

} // namespace window
