#pragma once
#include "engine/media/DisplayMode.h"
#include "engine/media/Renderer.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/gl/UnseenFrames.h"

#include <functional>
#include <memory>

namespace Vantor {

class GameWindow;
class MessageSender;
class VertexDeclarationD3D;

// The renderer over the Direct3D 9 device: one device on the game window,
// on the adapter and full-screen mode the mode choice picks, drawing the
// drawing context's batches from one dynamic vertex and one dynamic index
// buffer. In full screen the game's picture is letter-boxed and the bars
// are filled with black; an image cursor is the device's cursor; a lost
// device is repaired by releasing what the device held, resetting it and
// making everything again.
class RendererD3D : public Renderer, public platform::UnseenFrames {
public:
    using LibraryLoader = std::function<std::unique_ptr<platform::d3d9::Library>()>;

    RendererD3D(std::shared_ptr<ImageManager> imageManager, std::weak_ptr<GameWindow> window,
                std::shared_ptr<MessageSender> messages, LibraryLoader loader = platform::d3d9::loadLibrary);
    ~RendererD3D() override;

    int init() override;
    int restoreDevice() override;
    void setFixedSize(float width, float height) override;
    void clearFixedSize() override;
    void beginFrame() override;
    bool endFrame() override;
    void present() override;
    // The back buffer keeps its picture from one present to the next (the
    // swap effect Copy): a frame of the main target may draw over it only
    // in the areas given to drawArea, each clipped by the scissor test; the
    // frame's own clear then clears only them.
    bool keepsPicture() const override;
    RectF drawArea(const RectF& area) override;
    // Narrows the draws into the main target by the scissor test.
    bool narrowDraws(const RectF* area) override;
    // In full screen the back buffer has the mode's size and the game's
    // picture is a scaled part of it.
    RectF pictureInWindow() const override;
    RectF gamePicture() const override;
    void setFramesUnseen(bool unseen) override;
    bool isDeviceLost() const override { return m_lost; }
    bool checkDeviceLost() override;
    void markDeviceLost() override { m_lost = true; }
    void setBlendMode(int mode) override;
    void setBlending(bool on) override;
    void setRenderTarget(const std::shared_ptr<iRenderTarget>& target) override;
    void setCurrentImage(const std::shared_ptr<ImageData>& image) override;
    void clear(const Color& colour, int flags) override;
    void drawBatch(const VertexBufferSlice& slice) override;
    std::shared_ptr<ImageData> createImageData(const std::string& name, int width, int height,
                                               bool clearToTransparent) override;
    std::shared_ptr<ImageData> createImageBuffer(const std::string& name, int width, int height, bool withAlpha,
                                                 bool clearToTransparent) override;
    std::shared_ptr<ImageData> backBuffer() override;
    void evictResources() override;
    void updateCursor() override;
    void updateProjection();

    // The adapter and full-screen mode, and where the picture sits in it;
    // 0 or a code (7 to 11).
    int chooseAdapter();
    int buildPresentParameters();
    void setDefaultStates();
    void createDeviceResources();
    void releaseDeviceResources();
    // No window, a framed window or a minimised one.
    bool isWindowed() const;
    int backBufferWidth() const;
    int backBufferHeight() const;
    // Game x = -offsetX at the left edge, y = -offsetY at the top, y down.
    static platform::d3d9::Matrix orthoProjection(float width, float height, float offsetX, float offsetY);
    void setTextureStages(const std::shared_ptr<ImageData>& image);

    platform::d3d9::Device* device() const { return m_device.get(); }
    const DisplayMode& chosenMode() const { return m_chosenMode; }
    float offsetX() const { return m_offsetX; }
    float offsetY() const { return m_offsetY; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

private:
    // The device drops unseen frames where it can.
    void forwardFramesUnseen();
    void setState(platform::d3d9::RenderState state, std::uint32_t value, std::uint32_t& cache);
    void drawTriangles(const VertexBufferSlice& slice);
    void drawLines(const VertexBufferSlice& slice);
    void fillBars();
    // The back-buffer pixels that the draws into a game area (in the
    // coordinates of the vertices) may reach; empty when none.
    platform::d3d9::Rect backBufferArea(const RectF& area) const;

    std::shared_ptr<MessageSender> m_messages;
    std::weak_ptr<GameWindow> m_window;
    LibraryLoader m_loader;
    std::unique_ptr<platform::d3d9::Library> m_library;
    std::unique_ptr<platform::d3d9::Direct3D> m_direct3D;
    std::unique_ptr<platform::d3d9::Device> m_device;
    platform::d3d9::PresentParameters m_parameters;
    platform::d3d9::Caps m_caps;
    DisplayMode m_chosenMode;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    platform::d3d9::Matrix m_projection{};
    bool m_lost = false;
    bool m_unseen = false;
    // The frame under way clips its draws to an area of a kept picture,
    // m_clipArea.
    bool m_clipped = false;
    platform::d3d9::Rect m_clipArea;
    // The scissor test is on for the frame under way.
    bool m_scissorOn = false;
    // The projection of the last frame presented of the main target: a new
    // one places the picture otherwise.
    platform::d3d9::Matrix m_presentedProjection{};
    std::unique_ptr<VertexDeclarationD3D> m_declaration;
    // The texture the device was last given to draw from; not kept alive
    // here, so that a reset finds no default-pool object held.
    std::weak_ptr<platform::d3d9::Texture> m_boundTexture;
    std::uint32_t m_srcBlend = 5;
    std::uint32_t m_destBlend = 6;
    std::uint32_t m_srcBlendAlpha = 2;
    std::uint32_t m_destBlendAlpha = 1;
    std::uint32_t m_blendOpAlpha = 5;
    std::uint32_t m_separateAlpha = 0;
    std::uint32_t m_blending = 1;
    int m_textureStage = 1;
};

} // namespace Vantor
