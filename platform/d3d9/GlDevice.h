#pragma once
#include "platform/d3d9/Device.h"
#include "platform/d3d9/GlResources.h"
#include "platform/gl/FlushPacer.h"
#include "platform/gl/UnseenFrames.h"

#include <array>
#include <atomic>
#include <memory>

namespace platform {
class Cursor;
class GlContext;
class VideoSystem;
} // namespace platform

namespace platform::d3d9 {

// The device over an OpenGL context on one window. Every target, the back
// buffer too, is a texture drawn into through a frame buffer; present
// shows the back buffer stretched over the window. Pictures keep the
// device's conventions (rows top first, pixel centres on whole
// coordinates), so OpenGL's bottom-up rows and half-pixel centres are
// corrected for in the projection.
class GlDevice : public Device, public UnseenFrames {
public:
    // The device draws into window, or into a hidden window of its own
    // (ownWindow) when the program gave none.
    GlDevice(std::shared_ptr<VideoSystem> video, Window* window, std::unique_ptr<Window> ownWindow,
             std::unique_ptr<GlContext> context, const Caps& caps, const PresentParameters& parameters);
    ~GlDevice() override;

    // Nothing on this system takes the device from a program; this stands
    // in for another program taking the screen. resettable: the screen is
    // already back, so testCooperativeLevel asks for a reset at once.
    void loseDevice(bool resettable);
    // The screen came back: a reset may now succeed.
    void allowReset();

    int testCooperativeLevel() override;
    int reset(const PresentParameters& parameters) override;
    const Caps& caps() const override { return m_caps; }

    int beginScene() override;
    int endScene() override;
    // Where the driver can show a part of the window (GlContext::showPart)
    // and the program waits for no refresh, a present of a small change
    // draws and shows only the window pixels it changes, as a whole present
    // would draw them; the window's back buffer then keeps the picture
    // between presents, and every present shows through that copy.
    int present(const Rect* changed = nullptr) override;
    // A frame that filled no pixel (unseen) leaves nothing to keep.
    bool backBufferKept() const override { return m_backBufferKept; }
    // Presents that succeeded since the device was made, unseen ones too.
    int presentCount() const { return m_presents; }
    void setFramesUnseen(bool unseen) override { m_unseen = unseen; }
    int clear(unsigned flags, std::uint32_t argb, float depth, std::uint32_t stencil) override;
    int colorFill(Surface& surface, const Rect* area, std::uint32_t argb) override;

    int getRenderTarget(int index, std::shared_ptr<Surface>& surface) override;
    int setRenderTarget(int index, const std::shared_ptr<Surface>& surface) override;
    int getBackBuffer(std::shared_ptr<Surface>& surface) override;

    int setRenderState(RenderState state, std::uint32_t value) override;
    std::uint32_t renderState(RenderState state) const override;
    int setTextureStageState(int stage, StageState state, std::uint32_t value) override;
    int setSamplerState(int sampler, SamplerState state, std::uint32_t value) override;
    int setTransform(TransformKind kind, const Matrix& matrix) override;
    int setScissorRect(const Rect& area) override;

    int setTexture(int stage, const std::shared_ptr<Texture>& texture) override;
    int setStreamSource(int stream, const std::shared_ptr<VertexBuffer>& buffer, int offset, int stride) override;
    int setIndices(const std::shared_ptr<IndexBuffer>& buffer) override;
    int setVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration) override;
    int setVertexShaderNone() override { return kOk; }

    int drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override;
    int drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minVertex, int vertexCount, int startIndex,
                             int primitiveCount) override;

    int createTexture(int width, int height, int levels, unsigned usage, Format format, Pool pool,
                      std::shared_ptr<Texture>& texture) override;
    int createOffscreenPlainSurface(int width, int height, Format format, Pool pool,
                                    std::shared_ptr<Surface>& surface) override;
    int getRenderTargetData(Surface& source, Surface& destination) override;
    int updateSurface(Surface& source, Surface& destination) override;
    int updateTexture(Texture& source, Texture& destination) override;
    int createVertexBuffer(int bytes, unsigned usage, Pool pool, std::shared_ptr<VertexBuffer>& buffer) override;
    int createIndexBuffer(int bytes, unsigned usage, Format format, Pool pool,
                          std::shared_ptr<IndexBuffer>& buffer) override;
    int createVertexDeclaration(const std::vector<VertexElement>& elements,
                                std::shared_ptr<VertexDeclaration>& declaration) override;
    int evictManagedResources() override { return kOk; }

    int setCursorProperties(int hotX, int hotY, Surface& picture) override;
    bool showCursor(bool show) override;

private:
    enum class Loss { None, Lost, NotReset };

    // The window drawn into, or null once it has gone.
    Window* window() const;
    void applyParameters(const PresentParameters& parameters);
    void setDefaultStates();
    // Binds the current target; its size.
    bool bindTarget(int& width, int& height);
    bool prepareDraw();
    void applyBlending();
    void applyTransform(int width, int height);
    void applyTexture();
    void applyArrays(int baseVertex);
    int draw(PrimitiveType type, int primitiveCount, int& count);

    std::shared_ptr<VideoSystem> m_video;
    std::uint32_t m_windowId;
    std::unique_ptr<Window> m_ownWindow;
    std::unique_ptr<GlContext> m_context;
    FlushPacer m_pacer;
    std::shared_ptr<GlDeviceCore> m_core;
    Caps m_caps;
    PresentParameters m_parameters;
    Loss m_loss = Loss::None;
    std::shared_ptr<GlSurface> m_backBuffer;
    std::shared_ptr<Surface> m_target;
    std::array<std::uint32_t, static_cast<std::size_t>(RenderState::Count)> m_renderStates{};
    std::array<std::uint32_t, static_cast<std::size_t>(StageState::Count)> m_stageStates{};
    std::array<std::uint32_t, static_cast<std::size_t>(SamplerState::Count)> m_samplerStates{};
    bool m_blendDirty = true;
    // The window's drawing area at the last present.
    int m_presentedWidth = 0;
    int m_presentedHeight = 0;
    // Set by a test's thread between the steps of a game's render thread.
    std::atomic<bool> m_unseen = false;
    Matrix m_world = kIdentity;
    Matrix m_view = kIdentity;
    Matrix m_projection = kIdentity;
    Rect m_scissor;
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<VertexBuffer> m_stream;
    int m_streamOffset = 0;
    int m_streamStride = 0;
    std::shared_ptr<IndexBuffer> m_indices;
    std::shared_ptr<VertexDeclaration> m_declaration;
    std::unique_ptr<Cursor> m_cursor;
    bool m_cursorShown = false;
    bool m_inScene = false;
    std::atomic<int> m_presents = 0;
    // The back buffer holds the last presented picture; a draw into it was
    // dropped since the last present (the frame was unseen).
    bool m_backBufferKept = false;
    bool m_backBufferDropped = false;
    // The window's own back buffer holds the picture of the last present:
    // only presents that show through a copy keep it.
    bool m_windowKept = false;
};

} // namespace platform::d3d9
