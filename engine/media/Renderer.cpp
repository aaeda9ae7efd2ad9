/*
 * Holds the state shared by rendering back ends and links it to the game window. Window messages
 * lead to a new picture placement and then to device restoration, which the back end implements.
 * Choosing a display mode feeds the same placement step, whose result goes partly to the renderer
 * and partly to the window. The rest tracks the current targets, texture and buffers, and creates
 * images through the back end's virtual functions. The window is held weakly, so each use must
 * cope with its absence.
 */
#include "engine/media/Renderer.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Graphics.h"

#include <algorithm>

namespace Vantor {

namespace {
int powerOfTwoAtLeast(int side)
{
    // Doubles from 1, so 100 gives 128, 128 stays 128, and zero or a negative side gives 1.
    int result = 1;
    while (result < side)
        result *= 2;
    return result;
}
} // namespace

Renderer::Renderer(std::shared_ptr<ImageManager> imageManager) : m_imageManager(std::move(imageManager)) {}

Renderer::~Renderer() = default;

bool Renderer::setVertexBudget(int vertices)
{
    if (vertices < 1 || vertices > kMaxVertexBudget) {
        log("Renderer: \"vertices\" %d is outside 1..%d (16-bit indices); keeping %d.", vertices, kMaxVertexBudget,
            m_vertexBudget);
        return false;
    }
    // Only the number changes here; buffers already handed to setBuffers() keep their size, so the
    // budget must be set before they are made.
    m_vertexBudget = vertices;
    return true;
}

void Renderer::onMessage(const Message& message)
{
    // The window may have changed between full screen and a frame, or been
    // minimised or restored: the picture is placed anew before the device
    // comes back.
    switch (message.type()) {
    case kMsgFullScreenChanged:
    case kMsgWindowRestored:
        updatePlacement();
        restoreDevice();
        break;
    case kMsgMinimizedChanged:
        // The query is tested before it is called, because calling an empty std::function throws.
        // A windowed game needs nothing done when minimised.
        if (m_fullScreen && m_fullScreen()) {
            updatePlacement();
            restoreDevice();
        }
        break;
    case kMsgCursorChanged: updateCursor(); break;
    default: break;
    }
}

void Renderer::setGameWindow(const std::shared_ptr<GameWindow>& window)
{
    m_gameWindow = window;
    // Both callbacks capture weak pointers: the window stores one that refers to the renderer, and
    // neither object should keep the other alive through them. Once the window is gone, or if it
    // was null, the query answers windowed.
    std::weak_ptr<GameWindow> weakWindow = window;
    setFullScreenQuery([weakWindow] {
        std::shared_ptr<GameWindow> live = weakWindow.lock();
        return live && live->fullscreen;
    });
    if (!window)
        return;
    // Needs a renderer already owned by a shared_ptr. Otherwise this pointer is empty and the
    // window's question is answered with no mode.
    std::weak_ptr<Renderer> self = weak_from_this();
    window->setFullScreenModeQuery([self]() -> std::optional<platform::DisplayMode> {
        std::shared_ptr<Renderer> renderer = self.lock();
        // Answering the question is not a pure read: it chooses the mode afresh and, on success,
        // also updates the placement. The mode is read only after that succeeds.
        if (!renderer || renderer->chooseDisplayMode() != kNone)
            return std::nullopt;
        const DisplayMode& mode = renderer->chosenMode();
        platform::DisplayMode system;
        system.width = mode.width;
        system.height = mode.height;
        system.format = static_cast<std::uint32_t>(mode.format);
        return system;
    });
}

int Renderer::chooseDisplayMode()
{
    std::shared_ptr<GameWindow> window = m_gameWindow.lock();
    if (!window)
        return kNoWindow;
    const std::vector<DisplayModes> displays = m_displayModes ? m_displayModes() : systemDisplayModes();
    // The qualifier is needed because this member hides the free function of the same name.
    // m_chosenMode is handed over to receive the choice.
    const int code =
        Vantor::chooseDisplayMode(displays, window->displayIndex(), window->width, window->height, m_chosenMode);
    // On failure the earlier placement stays, in keeping with the earlier mode.
    if (code == kNone)
        updatePlacement();
    return code;
}

void Renderer::updatePlacement()
{
    std::shared_ptr<GameWindow> window = m_gameWindow.lock();
    if (!window) {
        m_placement = {};
        return;
    }
    // A minimised full-screen game shows nothing; it counts as windowed.
    const bool fullScreen = window->fullscreen && !window->minimised;
    const PictureLayout layout = placePicture(window->width, window->height, m_chosenMode, fullScreen);
    // Both halves come from one layout and are stored together, so the window's conversion from
    // pixels to game units matches where the picture is drawn.
    m_placement = layout.renderer;
    window->offsetX = layout.window.offsetX;
    window->offsetY = layout.window.offsetY;
    window->scaleX = layout.window.scaleX;
    window->scaleY = layout.window.scaleY;
}

void Renderer::setMainTarget(const std::shared_ptr<iRenderTarget>& target)
{
    m_mainTarget = target;
    // Each call makes a new drawing context, even for the same target; a null target drops the old
    // one.
    m_mainGraphics = target ? target->createGraphics() : nullptr;
}

void Renderer::setRenderTarget(const std::shared_ptr<iRenderTarget>& target)
{
    m_renderTarget = target;
    // Compared with the main target first, so that one is drawn without a fixed size, while a
    // 256x128 image buffer fixes the size at 256x128. Null leaves the size alone, unless there is
    // no main target either: then the two compare equal and the size is cleared.
    if (target == m_mainTarget)
        clearFixedSize();
    else if (target)
        setFixedSize(static_cast<float>(target->width()), static_cast<float>(target->height()));
}

void Renderer::setCurrentImage(const std::shared_ptr<ImageData>& image)
{
    // Setting the same texture again does not renew its stamp; only a change to another one does.
    // Null just clears the current texture.
    if (image && image != m_currentImage)
        image->touch();
    m_currentImage = image;
}

void Renderer::resetState()
{
    // The image manager, window link, settings and chosen mode are kept.
    m_renderTarget.reset();
    m_currentImage.reset();
    m_mainGraphics.reset();
    m_mainTarget.reset();
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
}

bool Renderer::fitsTextureLimit(int width, int height)
{
    return width >= 0 && height >= 0 && width <= kTextureLimit && height <= kTextureLimit;
}

void Renderer::adjustTextureSize(int& width, int& height) const
{
    // The square rule takes the longer side first and rounds afterwards, so both sides stay equal.
    // For 100x60, both rules give 128x128, square alone 100x100, power of two alone 128x64, and
    // neither leaves it as it is. The texture limit is not checked here; that is the job of
    // fitsTextureLimit().
    if (m_squareTextures) {
        const int side = std::max(width, height);
        width = height = m_powerOfTwoTextures ? powerOfTwoAtLeast(side) : side;
    } else if (m_powerOfTwoTextures) {
        width = powerOfTwoAtLeast(width);
        height = powerOfTwoAtLeast(height);
    }
}

std::shared_ptr<Image> Renderer::createImage(const std::string& name, int width, int height, bool clearToTransparent)
{
    return std::make_shared<Image>(createImageData(name, width, height, clearToTransparent), 1, 1);
}

std::shared_ptr<Image> Renderer::createRenderImage(const std::string& name, int width, int height,
                                                   bool clearToTransparent)
{
    // The fixed true is the withAlpha argument: callers cannot ask for a render image without
    // alpha.
    return std::make_shared<Image>(createImageBuffer(name, width, height, true, clearToTransparent), 1, 1);
}

std::string Renderer::errorText(int code)
{
    switch (code) {
    case kNone: return "None.";
    // The texts name this system's graphics (a display with an OpenGL driver).
    case kLibraryMissing:
        return "The graphics layer could not be loaded.\nPlease make sure a display with an OpenGL driver is "
               "available.";
    case kNoWindow: return "No window handle.";
    case kNoCreateFunction: return "The graphics layer has no entry point.";
    case kReinitFailed: return "Re-initialization failed.";
    case kNoDeviceObject: return "Failed to open the graphics layer.";
    case kNoAdapters: return "Couldn't find any adapters.";
    case kNoDisplayMode: return "Getting the current adapter's display mode failed.";
    case kNoAcceleration:
        return "No adapter supports accelerated drawing.\nPlease make sure the display's OpenGL driver is "
               "installed and enabled.";
    case kTextureTooSmall: return "No adapter supports the minimum required texture size (1024x1024).";
    case kNoFittingMode: return "No adapter can provide a fitting display mode.";
    case kNoAdapterId: return "Could not read the adapter ID.";
    case kDeviceCreateFailed: return "Failed to create a graphics device.";
    case kNullDevice: return "There is no graphics device.";
    // kUnknown has no case of its own and shares this text with codes outside the enum.
    default: return "Unknown error.";
    }
}

void Renderer::setDeviceCaps(bool separateAlphaBlend, bool powerOfTwoTextures, bool squareTextures)
{
    m_separateAlphaBlend = separateAlphaBlend;
    m_powerOfTwoTextures = powerOfTwoTextures;
    m_squareTextures = squareTextures;
}

void Renderer::setBuffers(std::shared_ptr<VertexBuffer> vertices, std::shared_ptr<IndexBuffer> indices)
{
    // Replaces both buffers together and takes over the caller's references; null pointers are
    // stored as given.
    m_vertexBuffer = std::move(vertices);
    m_indexBuffer = std::move(indices);
}

RectF Renderer::pictureInWindow() const
{
    if (!m_mainTarget)
        return {};
    return {0.0f, 0.0f, static_cast<float>(m_mainTarget->width()), static_cast<float>(m_mainTarget->height())};
}

RectF Renderer::gamePicture() const
{
    // Without a main target the result is a zero rectangle, for which isEmpty() is true. Here it
    // equals pictureInWindow(); the two are separate virtual functions because a back end that
    // scales the picture must answer in game units here and in window pixels there.
    if (!m_mainTarget)
        return {};
    return {0.0f, 0.0f, static_cast<float>(m_mainTarget->width()), static_cast<float>(m_mainTarget->height())};
}

} // namespace Vantor
