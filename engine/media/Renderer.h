#pragma once
#include "engine/frame/runtime/iMessageListener.h"
#include "engine/media/Color.h"
#include "engine/media/FullScreenChoice.h"
#include "engine/media/Image.h"
#include "engine/media/ImageData.h"
#include "engine/media/ImageManager.h"
#include "engine/media/RectF.h"
#include "engine/media/RenderTarget.h"
#include "engine/media/VertexBuffer.h"
#include "engine/media/VertexBufferSlice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class GameWindow;
class Graphics;

// The engine's only road to the graphics device. Implementations own the
// device; this base keeps the device-wide resources every implementation
// shares: the main target and its drawing context, the one vertex and
// index buffer, the current target and texture.
class Renderer : public std::enable_shared_from_this<Renderer>, public iMessageListener {
public:
    // Codes of init and restoreDevice.
    enum Error : int {
        kNone = 0,
        kUnknown = 1,
        kLibraryMissing = 2,
        kNoWindow = 3,
        kNoCreateFunction = 4,
        kReinitFailed = 5,
        kNoDeviceObject = 6,
        kNoAdapters = 7,
        kNoDisplayMode = 8,
        kNoAcceleration = 9,
        kTextureTooSmall = 10,
        kNoFittingMode = 11,
        kNoAdapterId = 12,
        kDeviceCreateFailed = 13,
        kNullDevice = 14,
    };
    // Flags of clear.
    enum ClearFlag : int { kClearColour = 1, kClearDepth = 2 };

    static constexpr int kDefaultVertexBudget = 40000;
    // Indices are 16-bit: no more vertices than one can reach.
    static constexpr int kMaxVertexBudget = 65536;
    static constexpr int kTextureLimit = 1024;

    explicit Renderer(std::shared_ptr<ImageManager> imageManager);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual int init() = 0;
    virtual int restoreDevice() = 0;
    virtual void setFixedSize(float width, float height) = 0;
    virtual void clearFixedSize() = 0;
    virtual void beginFrame() = 0;
    virtual bool endFrame() = 0;
    // Whether the main target's context may hand batches over while the
    // frame is still being filled, so that the device starts on them
    // early; such a renderer takes the frame up again with resumeFrame
    // after another target's frame came in between.
    virtual bool drawsBatchesEarly() const { return false; }
    // As beginFrame, but the target keeps what it shows.
    virtual void resumeFrame() {}
    // Batches were just handed over early: a device that starts on what
    // it was given only when told (a software driver) is told now.
    virtual void handedOver() {}
    virtual void present() {}
    // Whether the main target still holds the picture of its last frame,
    // so that a frame may draw anew only what changed. A back end that
    // keeps it answers false after anything that spoiled it (a new size,
    // frames that filled no pixels).
    virtual bool keepsPicture() const { return false; }
    // Begins a frame of the main target that keeps its picture outside the
    // areas then given to drawArea.
    virtual void beginKeptFrame() { beginFrame(); }
    // Begins a frame of the main target drawn whole that the next frame
    // will not draw over in parts: a back end that keeps its picture
    // outside the window may draw this one straight into the window and
    // keep nothing (keepsPicture() is then false after it).
    virtual void beginUnkeptFrame() { beginFrame(); }
    // In a kept frame: the draws from now on reach only the area (target
    // pixels), which starts as a new frame's picture does. Returns the area
    // they reach, which holds the one asked for.
    virtual RectF drawArea(const RectF& area) { return area; }
    // Narrows the draws from now on to the area (target pixels, in the
    // coordinates of the vertices), inside the area given to drawArea in a
    // kept frame; null widens them again. False when the back end cannot
    // narrow the draws of this target: they then fill their whole shapes.
    virtual bool narrowDraws(const RectF* area) { return area == nullptr; }
    // Where the main target's picture lies in the window, in window pixels:
    // the target's own rectangle unless the back end places it otherwise.
    virtual RectF pictureInWindow() const;
    // The game's own picture, in game units, from (0, 0): the main target's
    // rectangle unless the back end draws the picture scaled into a back
    // buffer of another size.
    virtual RectF gamePicture() const;
    virtual int recoverDevice() { return restoreDevice(); }
    virtual bool isDeviceLost() const = 0;
    virtual bool checkDeviceLost() = 0;
    virtual void markDeviceLost() = 0;
    virtual void setMainTarget(const std::shared_ptr<iRenderTarget>& target);
    virtual void setBlendMode(int mode) = 0;
    virtual void setBlending(bool on) = 0;
    virtual void setRenderTarget(const std::shared_ptr<iRenderTarget>& target);
    // Stamps the last use of a texture newly made current, so that the image
    // manager keeps what is drawn from; implementations then bind it.
    virtual void setCurrentImage(const std::shared_ptr<ImageData>& image);
    virtual void clear(const Color& colour, int flags) = 0;
    virtual void drawBatch(const VertexBufferSlice& slice) = 0;
    virtual std::shared_ptr<ImageData> createImageData(const std::string& name, int width, int height,
                                                       bool clearToTransparent) = 0;
    // Image data that is also an iRenderTarget.
    virtual std::shared_ptr<ImageData> createImageBuffer(const std::string& name, int width, int height, bool withAlpha,
                                                         bool clearToTransparent) = 0;
    virtual std::shared_ptr<ImageData> backBuffer() { return {}; }
    // Called after a slice's vertices are written, before its indices.
    virtual void commitVertices(const VertexBufferSlice&) {}
    virtual void evictResources() {}
    virtual void updateCursor() {}

    // A changed display or a restored window may have cost the device;
    // a changed cursor may need showing.
    void onMessage(const Message& message) override;
    // Whether the game window is full screen now (a minimised full-screen
    // window loses the device); none answers windowed.
    void setFullScreenQuery(std::function<bool()> query) { m_fullScreen = std::move(query); }

    // The window the game's picture is shown in. The renderer asks it
    // whether it is full screen, answers its question for the full-screen
    // display mode, and gives it the offset and scale that turn its pixels
    // into game units. Set before init.
    void setGameWindow(const std::shared_ptr<GameWindow>& window);
    // Where the displays and their modes come from: the system's by default.
    using DisplayModeSource = std::function<std::vector<DisplayModes>()>;
    void setDisplayModeSource(DisplayModeSource source) { m_displayModes = std::move(source); }
    // Chooses the full-screen mode for the game window's size (the first
    // choice fixes the display; later ones stay on it) and places the
    // picture. 0, or an error code with the choice kept as it was.
    int chooseDisplayMode();
    // Places the picture for the window's state now: in full screen inside
    // the chosen mode, else one to one at the corner.
    void updatePlacement();
    const DisplayMode& chosenMode() const { return m_chosenMode; }
    // Game units per pixel and the border, in game units, of the picture.
    const PicturePlacement& placement() const { return m_placement; }

    // The "vertices" setting, taken before init. Refuses (with a logged
    // error, keeping the budget) what 16-bit indices cannot address.
    bool setVertexBudget(int vertices);
    int vertexBudget() const { return m_vertexBudget; }
    bool alwaysPad() const { return m_alwaysPad; }
    void setAlwaysPad(bool value) { m_alwaysPad = value; }
    bool wideScreenContent() const { return m_wideScreenContent; }
    void setWideScreenContent(bool value) { m_wideScreenContent = value; }
    bool initialised() const { return m_initialised; }
    bool separateAlphaBlend() const { return m_separateAlphaBlend; }
    bool powerOfTwoTextures() const { return m_powerOfTwoTextures; }
    bool squareTextures() const { return m_squareTextures; }

    const std::shared_ptr<iRenderTarget>& mainTarget() const { return m_mainTarget; }
    const std::shared_ptr<iRenderTarget>& renderTarget() const { return m_renderTarget; }
    const std::shared_ptr<ImageData>& currentImage() const { return m_currentImage; }
    const std::shared_ptr<Graphics>& mainGraphics() const { return m_mainGraphics; }
    const std::shared_ptr<VertexBuffer>& vertexBuffer() const { return m_vertexBuffer; }
    const std::shared_ptr<IndexBuffer>& indexBuffer() const { return m_indexBuffer; }
    const std::shared_ptr<ImageManager>& imageManager() const { return m_imageManager; }

    // Drops every device-wide reference; called at shut-down.
    void resetState();
    // Sizes from zero up to the texture limit; negative sizes never fit.
    static bool fitsTextureLimit(int width, int height);
    void adjustTextureSize(int& width, int& height) const;
    // An image of one frame over new image data; no frames when that fails.
    std::shared_ptr<Image> createImage(const std::string& name, int width, int height, bool clearToTransparent);
    std::shared_ptr<Image> createRenderImage(const std::string& name, int width, int height, bool clearToTransparent);
    static std::string errorText(int code);

protected:
    void setInitialised(bool value) { m_initialised = value; }
    void setDeviceCaps(bool separateAlphaBlend, bool powerOfTwoTextures, bool squareTextures);
    // The shared buffers sized from the vertex budget.
    void setBuffers(std::shared_ptr<VertexBuffer> vertices, std::shared_ptr<IndexBuffer> indices);
    std::uint32_t indexCapacity() const { return static_cast<std::uint32_t>(m_vertexBudget) * 3u / 2u; }

private:
    bool m_initialised = false;
    bool m_separateAlphaBlend = true;
    bool m_powerOfTwoTextures = false;
    bool m_squareTextures = false;
    bool m_wideScreenContent = false;
    bool m_alwaysPad = true;
    std::shared_ptr<iRenderTarget> m_mainTarget;
    std::shared_ptr<VertexBuffer> m_vertexBuffer;
    std::shared_ptr<IndexBuffer> m_indexBuffer;
    int m_vertexBudget = kDefaultVertexBudget;
    std::shared_ptr<iRenderTarget> m_renderTarget;
    std::shared_ptr<ImageData> m_currentImage;
    std::shared_ptr<Graphics> m_mainGraphics;
    std::shared_ptr<ImageManager> m_imageManager;
    std::function<bool()> m_fullScreen;
    std::weak_ptr<GameWindow> m_gameWindow;
    DisplayModeSource m_displayModes;
    DisplayMode m_chosenMode;
    PicturePlacement m_placement;
};

} // namespace Vantor
