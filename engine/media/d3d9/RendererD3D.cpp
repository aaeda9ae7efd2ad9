/*
 * Draws batches through a Direct3D 9 device and brings the device back after a loss. init picks an
 * adapter and mode, creates the device, then sets up states, projection and buffers; restoreDevice
 * repeats those last steps after a reset. Between beginFrame and endFrame, drawBatch turns a slice
 * into blend, texture and draw calls. It skips states whose cached value already matches, so
 * caches and device must change together. endFrame also tests for a lost device, and present shows
 * the result. The offsets and scales found with the mode tie game units to back-buffer pixels.
 */
#include "engine/media/d3d9/RendererD3D.h"

#include "engine/media/d3d9/DrawingStates.h"

#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/media/FullScreenChoice.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/d3d9/BufferD3D.h"
#include "engine/media/d3d9/ImageDataBufferD3D.h"
#include "engine/media/d3d9/IndexBufferD3D.h"
#include "engine/media/d3d9/VertexBufferD3D.h"
#include "engine/media/d3d9/VertexDeclarationD3D.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

using namespace platform::d3d9;

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

} // namespace

RendererD3D::RendererD3D(std::shared_ptr<ImageManager> imageManager, std::weak_ptr<GameWindow> window,
                         std::shared_ptr<MessageSender> messages, LibraryLoader loader)
    : Renderer(std::move(imageManager)), m_messages(std::move(messages)), m_window(std::move(window)),
      m_loader(std::move(loader))
{
}

// The device and its objects run code from the library, so they go first: resources, then the
// device, then the Direct3D object that made it, and the library last.
RendererD3D::~RendererD3D()
{
    releaseDeviceResources();
    if (imageManager())
        imageManager()->releaseTargets();
    resetState();
    m_device.reset();
    m_direct3D.reset();
    m_library.reset();
}

// A minimised full-screen window counts as windowed, and so does a missing one. With no window the
// back-buffer sizes below still fall back to the chosen mode.
bool RendererD3D::isWindowed() const
{
    std::shared_ptr<GameWindow> window = m_window.lock();
    return !window || !window->fullscreen || window->minimised;
}

int RendererD3D::backBufferWidth() const
{
    std::shared_ptr<GameWindow> window = m_window.lock();
    return isWindowed() && window ? window->width : m_chosenMode.width;
}

int RendererD3D::backBufferHeight() const
{
    std::shared_ptr<GameWindow> window = m_window.lock();
    return isWindowed() && window ? window->height : m_chosenMode.height;
}

// Returns kNone, or the code of the first step that failed; the renderer is marked initialised
// only at the end. It must already be owned by a shared_ptr, because createDeviceResources calls
// shared_from_this.
int RendererD3D::init()
{
    m_library = m_loader ? m_loader() : nullptr;
    if (!m_library)
        return kLibraryMissing;
    m_direct3D = m_library->create(kSdkVersion);
    if (!m_direct3D)
        return kNoDeviceObject;
    if (int code = chooseAdapter(); code != kNone)
        return code;
    AdapterIdentifier identifier;
    if (!succeeded(m_direct3D->adapterIdentifier(m_chosenMode.adapter, identifier)))
        return kNoAdapterId;
    if (!succeeded(m_direct3D->deviceCaps(m_chosenMode.adapter, DeviceType::Hal, m_caps)))
        return kNoFittingMode;
    if (int code = buildPresentParameters(); code != kNone)
        return code;
    setDeviceCaps(m_caps.separateAlphaBlend, m_caps.powerOfTwoTextures, m_caps.squareOnlyTextures);
    // The multithreaded flag makes the device guard its own calls with a lock. Vertices are
    // processed on the CPU where the adapter lacks hardware transform and light.
    const unsigned behaviour =
        kMultithreaded | (m_caps.hardwareTransformAndLight ? kHardwareVertexProcessing : kSoftwareVertexProcessing);
    if (!succeeded(m_direct3D->createDevice(m_chosenMode.adapter, DeviceType::Hal, m_parameters.deviceWindow, behaviour,
                                            m_parameters, m_device))
        || !m_device) {
        m_device.reset();
        return kDeviceCreateFailed;
    }
    // The flag may have been set before there was a device to receive it, so it is handed on now.
    forwardFramesUnseen();
    setDefaultStates();
    updateProjection();
    createDeviceResources();
    updateCursor();
    setInitialised(true);
    return kNone;
}

// Scans the adapters, lets chooseDisplayMode pick among them, then works out where the picture
// lies in that mode. m_chosenMode goes in as the starting choice and is replaced only on success,
// so a failed choice leaves the earlier mode in place.
int RendererD3D::chooseAdapter()
{
    if (!m_direct3D)
        return kNoAdapters;
    std::shared_ptr<GameWindow> window = m_window.lock();
    const int count = std::max(0, m_direct3D->adapterCount());
    // Adapter 0 stands in when there is no system window to ask, or when no adapter drives its
    // monitor.
    int windowAdapter = 0;
    auto* system = dynamic_cast<GameWindowWin32*>(window.get());
    if (system && system->window()) {
        const int monitor = system->window()->displayIndex();
        for (int adapter = 0; adapter < count; ++adapter)
            if (m_direct3D->adapterMonitor(adapter) == monitor) {
                windowAdapter = adapter;
                break;
            }
    }
    // Only the adapter of the first choice is scanned again; the choice
    // itself reads the lists of those scanned.
    std::vector<DisplayModes> displays(static_cast<std::size_t>(count));
    for (int adapter = 0; adapter < count; ++adapter) {
        // A device stays with the adapter it was created on; a reset cannot move it. Adapters
        // skipped here keep a default entry, so an index into displays is still the adapter
        // number.
        if (m_chosenMode.adapter != DisplayMode::kNoAdapter && adapter != m_chosenMode.adapter)
            continue;
        DisplayModes& display = displays[static_cast<std::size_t>(adapter)];
        platform::d3d9::DisplayMode desktop;
        if (!succeeded(m_direct3D->adapterDisplayMode(adapter, desktop)))
            continue;
        const int format = static_cast<int>(desktop.format);
        display.desktop = DisplayMode(desktop.width, desktop.height, format, adapter);
        Caps caps;
        display.accelerated = succeeded(m_direct3D->deviceCaps(adapter, DeviceType::Hal, caps));
        display.largeTextures = caps.maxTextureWidth >= kTextureLimit && caps.maxTextureHeight >= kTextureLimit;
        const int modes = m_direct3D->adapterModeCount(adapter, desktop.format);
        for (int i = 0; i < modes; ++i) {
            platform::d3d9::DisplayMode mode;
            if (succeeded(m_direct3D->enumAdapterModes(adapter, desktop.format, i, mode)))
                display.modes.push_back(DisplayMode(mode.width, mode.height, format, adapter));
        }
    }
    const int width = window ? window->width : 0, height = window ? window->height : 0;
    DisplayMode chosen = m_chosenMode;
    if (int code = Vantor::chooseDisplayMode(displays, windowAdapter, width, height, chosen); code != kNone)
        return code;
    m_chosenMode = chosen;
    // Worked out again with each successful choice, so offsets and scales belong to the mode now
    // chosen. The projection is built from them and has to be updated afterwards.
    const PictureLayout layout = placePicture(width, height, m_chosenMode, !isWindowed());
    m_offsetX = layout.renderer.offsetX;
    m_offsetY = layout.renderer.offsetY;
    m_scaleX = layout.renderer.scaleX;
    m_scaleY = layout.renderer.scaleY;
    if (window) {
        window->offsetX = layout.window.offsetX;
        window->offsetY = layout.window.offsetY;
        window->scaleX = layout.window.scaleX;
        window->scaleY = layout.window.scaleY;
    }
    return kNone;
}

// Needs the mode from chooseAdapter, since the back buffer takes its size from it in full screen.
// The pixel format is the desktop's, the same one the modes were listed for.
int RendererD3D::buildPresentParameters()
{
    platform::d3d9::DisplayMode desktop;
    m_direct3D->adapterDisplayMode(m_chosenMode.adapter, desktop);
    auto window = std::dynamic_pointer_cast<GameWindowWin32>(m_window.lock());
    if (!window || !window->window())
        return kNoWindow;
    m_parameters = PresentParameters{};
    m_parameters.backBufferWidth = backBufferWidth();
    m_parameters.backBufferHeight = backBufferHeight();
    m_parameters.backBufferFormat = desktop.format;
    // Direct3D 9 allows the copy swap effect with a single back buffer only.
    m_parameters.backBufferCount = 1;
    // Copy keeps the picture for the next frame to draw only what changed.
    m_parameters.swapEffect = SwapEffect::Copy;
    m_parameters.deviceWindow = window->window();
    m_parameters.windowed = isWindowed();
    m_parameters.enableAutoDepthStencil = false;
    m_parameters.presentationInterval = PresentInterval::One;
    return kNone;
}

// Puts device and caches into the same known state after creation or a reset. setState skips a
// value equal to its cache, so the numbers here have to be those applyDrawingStates sends; a
// mismatch would swallow a later change that the device needs.
void RendererD3D::setDefaultStates()
{
    m_textureStage = 1;
    m_blending = 1;
    m_srcBlend = kBlendSrcAlpha;
    m_destBlend = kBlendInvSrcAlpha;
    m_srcBlendAlpha = kBlendOne;
    m_destBlendAlpha = kBlendZero;
    m_separateAlpha = 0;
    applyDrawingStates(*m_device);
    clear(Color(kOpaqueBlack), kClearColour | kClearDepth);
    // These two are read back from the device instead of assumed, and separate alpha counts as on
    // only where the adapter supports it.
    m_separateAlpha = m_device->renderState(RenderState::SeparateAlphaBlendEnable) == 1 && separateAlphaBlend();
    m_blendOpAlpha = m_device->renderState(RenderState::BlendOpAlpha);
    m_device->setVertexShaderNone();
    // The device forgot its texture and target with the reset: so must the caches.
    Renderer::setCurrentImage(nullptr);
    m_boundTexture.reset();
    Renderer::setRenderTarget(nullptr);
}

// Wraps render target 0, which after creation or a reset is the back buffer, as the main target,
// and makes the shared vertex and index buffers. If the target cannot be had, there is no main
// target, but the buffers are still made.
void RendererD3D::createDeviceResources()
{
    std::shared_ptr<Surface> surface;
    if (succeeded(m_device->getRenderTarget(0, surface)) && surface) {
        int x = 0, y = 0;
        // In full screen, content that is not wide starts inside the bars, so the main target
        // carries their offset, rounded to whole numbers: 99.6 becomes 100.
        if (!isWindowed() && !wideScreenContent()) {
            x = static_cast<int>(std::lround(m_offsetX));
            y = static_cast<int>(std::lround(m_offsetY));
        }
        setMainTarget(
            std::make_shared<BufferD3D>(backBufferWidth(), backBufferHeight(), weak_from_this(), surface, x, y));
    } else {
        setMainTarget(nullptr);
    }
    auto self = std::static_pointer_cast<RendererD3D>(shared_from_this());
    auto vertices = std::make_shared<VertexBufferD3D>(static_cast<std::uint32_t>(vertexBudget()), self);
    auto indices = std::make_shared<IndexBufferD3D>(indexCapacity(), *m_device);
    m_declaration = std::make_unique<VertexDeclarationD3D>(*m_device);
    m_device->setVertexDeclaration(m_declaration->declaration());
    // Bound once here: the draw calls below pick their part by first vertex and first index and do
    // not bind the buffers again.
    m_device->setStreamSource(0, vertices->deviceBuffer(), 0, VertexBuffer::kStride);
    m_device->setIndices(indices->deviceBuffer());
    setBuffers(std::move(vertices), std::move(indices));
}

// Undoes createDeviceResources. Direct3D 9 refuses a reset while default-pool resources or
// references to the back buffer remain, so this has to run before one. It also works without a
// device, as after a failed init.
void RendererD3D::releaseDeviceResources()
{
    if (const std::shared_ptr<iRenderTarget>& main = mainTarget())
        main->releaseSurface();
    setMainTarget(nullptr);
    if (vertexBuffer())
        vertexBuffer()->releaseDeviceBuffer();
    if (indexBuffer())
        indexBuffer()->releaseDeviceBuffer();
    setBuffers(nullptr, nullptr);
    if (m_device) {
        // The device holds a reference to the buffers bound to it, so they are not freed until
        // they are unbound.
        m_device->setStreamSource(0, nullptr, 0, 0);
        m_device->setIndices(nullptr);
    }
    m_declaration.reset();
}

// The order matters: image targets and shared buffers go first, the mode is chosen anew because
// the window may have changed, and only after the reset are states, projection and resources set
// up again. m_lost is cleared at the very end, so after a failure the device still counts as lost
// and the next endFrame tries again.
int RendererD3D::restoreDevice()
{
    if (imageManager())
        imageManager()->releaseTargets();
    releaseDeviceResources();
    if (!m_device)
        return kNullDevice;
    // In this state a device cannot be reset yet; it must first report that it is ready. The main
    // target and buffers released above are requested again meanwhile, and m_lost is left as it
    // is.
    if (m_device->testCooperativeLevel() == kDeviceLost) {
        createDeviceResources();
        return kReinitFailed;
    }
    if (int code = chooseAdapter(); code != kNone)
        return code;
    if (int code = buildPresentParameters(); code != kNone)
        return code;
    if (!succeeded(m_device->reset(m_parameters)))
        return kReinitFailed;
    setDefaultStates();
    updateProjection();
    createDeviceResources();
    updateCursor();
    m_lost = false;
    return kNone;
}

// Maps game units to clip space, with y pointing down and the translation in the last row, as
// Direct3D's row vectors need. For 800 by 600 without offsets, x 0 and 800 become -1 and 1, and y
// 0 and 600 become 1 and -1. Width and height must not be zero.
Matrix RendererD3D::orthoProjection(float width, float height, float offsetX, float offsetY)
{
    Matrix matrix{};
    matrix[0] = 2.0f / width;
    matrix[5] = -2.0f / height;
    matrix[10] = 1.0f;
    matrix[12] = 2.0f * offsetX / width - 1.0f;
    matrix[13] = -2.0f * offsetY / height + 1.0f;
    matrix[15] = 1.0f;
    return matrix;
}

// Back-buffer size times scale is the size in game units: 1600 pixels at scale 0.5 span 800 units,
// so without an offset x 400 lands on pixel 800, the middle.
void RendererD3D::updateProjection()
{
    m_projection = orthoProjection(static_cast<float>(backBufferWidth()) * m_scaleX,
                                   static_cast<float>(backBufferHeight()) * m_scaleY, m_offsetX, m_offsetY);
    clearFixedSize();
}

// Replaces the projection on the device only. m_projection keeps the normal one, which
// clearFixedSize puts back.
void RendererD3D::setFixedSize(float width, float height)
{
    if (m_device)
        m_device->setTransform(TransformKind::Projection, orthoProjection(width, height, 0.0f, 0.0f));
}

void RendererD3D::clearFixedSize()
{
    if (!m_device)
        return;
    m_device->setTransform(TransformKind::World, kIdentity);
    m_device->setTransform(TransformKind::View, kIdentity);
    m_device->setTransform(TransformKind::Projection, m_projection);
}

void RendererD3D::beginFrame()
{
    if (!m_device)
        return;
    clear(Color(kOpaqueBlack), kClearDepth);
    m_device->beginScene();
}

// Paints the bars beside, above and below a full-screen picture. An offset divided by the scale
// gives pixels, rounded up so that no gap stays: offset 100 at scale 1.25 makes bars 80 pixels
// wide, in a 1280-pixel mode from 0 to 80 and from 1200 to 1280.
void RendererD3D::fillBars()
{
    std::shared_ptr<Surface> surface;
    if (!succeeded(m_device->getRenderTarget(0, surface)) || !surface)
        return;
    const int width = m_chosenMode.width, height = m_chosenMode.height;
    const int w = std::max(0, static_cast<int>(std::ceil(m_offsetX / m_scaleX)));
    if (w > 0 && height > 0) {
        const Rect left{0, 0, w, height}, right{width - w, 0, width, height};
        m_device->colorFill(*surface, &left, 0);
        m_device->colorFill(*surface, &right, 0);
    }
    const int h = static_cast<int>(std::ceil(m_offsetY / m_scaleY));
    if (h > 0 && width - w > 0) {
        // The upper and lower bars lie between the side bars, so the corners are not filled twice.
        const Rect top{w, 0, width - w, h}, bottom{w, height - h, width - w, height};
        m_device->colorFill(*surface, &top, 0);
        m_device->colorFill(*surface, &bottom, 0);
    }
}

// Closes the scene and tests the device. False means that there is no device or that it was lost,
// even if restoreDevice brought it back at once, because the reset discards what was drawn.
bool RendererD3D::endFrame()
{
    if (!m_device)
        return false;
    // Bars and cursor belong to the back buffer, so they are left out while another target is set.
    if (renderTarget() == mainTarget()) {
        if (!isWindowed() && (m_offsetX > 0.0f || m_offsetY > 0.0f))
            fillBars();
        if (std::shared_ptr<GameWindow> window = m_window.lock(); window && window->isCustomCursorShowing())
            m_device->showCursor(true);
    }
    if (m_scissorOn) {
        m_device->setRenderState(RenderState::ScissorTestEnable, 0);
        // The next frame starts unclipped until drawArea sets a box again.
        m_clipped = m_scissorOn = false;
    }
    // Remembered for keepsPicture, which compares the layout of this picture with the one in use
    // later.
    if (renderTarget() == mainTarget())
        m_presentedProjection = m_projection;
    m_device->endScene();
    if (checkDeviceLost()) {
        restoreDevice();
        return false;
    }
    return true;
}

// True only while the back buffer still holds the last picture in the present layout. A lost
// device, unseen frames or a changed projection each rule out drawing just the changes.
bool RendererD3D::keepsPicture() const
{
    return m_device && !m_lost && !m_unseen && m_device->backBufferKept() && m_presentedProjection == m_projection;
}

platform::d3d9::Rect RendererD3D::backBufferArea(const RectF& area) const
{
    // Game x lands on back-buffer pixel (x + offset) / scale; vertices stand
    // half a pixel up and left of the pixels they cover, and a pixel more on
    // every side takes in the rounding of scaled edges.
    const float width = static_cast<float>(backBufferWidth()), height = static_cast<float>(backBufferHeight());
    // With scale 1 and no offset, game edges 10 and 30 give floor(10.5) - 1 = 9 and ceil(30.5) + 1
    // = 32. Clamping keeps the box inside the back buffer.
    const float left = std::max(0.0f, std::floor((area.left() + 0.5f + m_offsetX) / m_scaleX) - 1.0f);
    const float top = std::max(0.0f, std::floor((area.top() + 0.5f + m_offsetY) / m_scaleY) - 1.0f);
    const float right = std::min(width, std::ceil((area.right() + 0.5f + m_offsetX) / m_scaleX) + 1.0f);
    const float bottom = std::min(height, std::ceil((area.bottom() + 0.5f + m_offsetY) / m_scaleY) + 1.0f);
    // An area wholly off the back buffer ends with its edges crossed and becomes an empty box.
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

// Clips the frame to an area and returns what was really opened, in game units. That is larger
// than asked for, since the box was widened to whole pixels: pixels 9 to 32 at scale 1 without
// offset come back as left 8.5, width 23. An area off the back buffer returns an empty rectangle
// and leaves the scissor as it was.
RectF RendererD3D::drawArea(const RectF& area)
{
    if (!m_device)
        return area;
    const platform::d3d9::Rect box = backBufferArea(area);
    if (box.right <= box.left || box.bottom <= box.top)
        return {};
    m_device->setRenderState(RenderState::ScissorTestEnable, 1);
    m_device->setScissorRect(box);
    m_clipped = m_scissorOn = true;
    m_clipArea = box;
    const float left = static_cast<float>(box.left), top = static_cast<float>(box.top);
    return {left * m_scaleX - m_offsetX - 0.5f, top * m_scaleY - m_offsetY - 0.5f,
            static_cast<float>(box.right - box.left) * m_scaleX, static_cast<float>(box.bottom - box.top) * m_scaleY};
}

// Narrows the following draws inside the box set by drawArea; null goes back to that box, or to no
// scissor if there is none. m_clipped says that drawArea set a box, m_scissorOn what the device
// has switched on. Without a device, or with another target set, nothing changes and only a null
// request reports success.
bool RendererD3D::narrowDraws(const RectF* area)
{
    if (!m_device || renderTarget() != mainTarget())
        return area == nullptr;
    if (!area) {
        if (m_clipped) {
            m_device->setScissorRect(m_clipArea);
        } else if (m_scissorOn) {
            m_device->setRenderState(RenderState::ScissorTestEnable, 0);
            m_scissorOn = false;
        }
        return true;
    }
    platform::d3d9::Rect box = backBufferArea(*area);
    if (m_clipped) {
        // The overlap with drawArea's box, so that a narrowed draw cannot reach pixels the frame
        // left out. Spans 10 to 20 and 30 to 40 overlap as 30 to 20, which the lines below turn
        // into the empty 30 to 30.
        box = {std::max(box.left, m_clipArea.left), std::max(box.top, m_clipArea.top),
               std::min(box.right, m_clipArea.right), std::min(box.bottom, m_clipArea.bottom)};
    }
    // Outside the area nothing is drawn: an empty box leaves the draws nothing.
    box.right = std::max(box.left, box.right);
    box.bottom = std::max(box.top, box.bottom);
    if (!m_scissorOn) {
        m_device->setRenderState(RenderState::ScissorTestEnable, 1);
        m_scissorOn = true;
    }
    m_device->setScissorRect(box);
    return true;
}

void RendererD3D::setFramesUnseen(bool unseen)
{
    // The unseen frames left the window as it was: the first one seen
    // again is drawn, changed or not.
    if (m_unseen && !unseen)
        markFrameDirty();
    m_unseen = unseen;
    forwardFramesUnseen();
}

void RendererD3D::forwardFramesUnseen()
{
    // A device need not offer this interface; for one without it, the flag is just kept here.
    if (auto* device = dynamic_cast<platform::UnseenFrames*>(m_device.get()))
        device->setFramesUnseen(m_unseen);
}

RectF RendererD3D::pictureInWindow() const
{
    std::shared_ptr<GameWindow> window = m_window.lock();
    if (!window)
        return Renderer::pictureInWindow();
    // The device presents the back buffer into the window by the window's fit.
    const int width = backBufferWidth(), height = backBufferHeight();
    // Fits the back buffer to an area of its own size, for when there is no system window to give
    // the real fit.
    platform::PictureFit fit = platform::fitPicture(width, height, width, height);
    if (auto* system = dynamic_cast<GameWindowWin32*>(window.get()); system && system->window())
        fit = system->window()->pictureFit();
    return pictureInArea(fit, {m_offsetX, m_offsetY, m_scaleX, m_scaleY}, static_cast<float>(window->width),
                         static_cast<float>(window->height));
}

RectF RendererD3D::gamePicture() const
{
    std::shared_ptr<GameWindow> window = m_window.lock();
    if (!window)
        return Renderer::gamePicture();
    return {0.0f, 0.0f, static_cast<float>(window->width), static_cast<float>(window->height)};
}

void RendererD3D::present()
{
    if (!m_device)
        return;
    // A lost device shows at the next frame's test.
    m_device->present();
    if (m_messages)
        m_messages->send(Message(kMsgFramePresented));
}

// A loss, once seen, sticks until restoreDevice completes. Direct3D reports both a lost device and
// one ready for its reset as negative codes, so either counts, and so does having no device.
bool RendererD3D::checkDeviceLost()
{
    if (!m_device)
        return true;
    if (!m_lost)
        m_lost = m_device->testCooperativeLevel() < 0;
    return m_lost;
}

// The cache passed in must be the one kept for this very state. The device is not tested here, so
// callers have to do it first.
void RendererD3D::setState(RenderState state, std::uint32_t value, std::uint32_t& cache)
{
    if (cache == value)
        return;
    cache = value;
    m_device->setRenderState(state, value);
}

// The factors start from the cached ones, so an unknown mode, or kBlendKeepColour without separate
// alpha, leaves both as they are.
void RendererD3D::setBlendMode(int mode)
{
    if (!m_device)
        return;
    std::uint32_t source = m_srcBlend, destination = m_destBlend;
    bool separate = false;
    // Mode 7 keeps the target's colour and writes the source's alpha; it
    // needs separate alpha factors.
    bool keepColour = false;
    switch (mode) {
    case kBlendAlpha: source = kBlendSrcAlpha, destination = kBlendInvSrcAlpha; break;
    case kBlendAdditive: source = kBlendSrcAlpha, destination = kBlendOne; break;
    case kBlendMultiply: source = kBlendOne, destination = kBlendOne; break;
    case kBlendCopy: source = kBlendDestColor, destination = kBlendZero; break;
    case kBlendCopyColor:
    case kBlendBuffer: source = kBlendOne, destination = kBlendZero; break;
    case kBlendAlphaMax:
        source = kBlendSrcAlpha, destination = kBlendInvSrcAlpha;
        separate = separateAlphaBlend();
        break;
    case kBlendKeepColour:
        if (separateAlphaBlend()) {
            source = kBlendZero, destination = kBlendOne;
            separate = keepColour = true;
        }
        break;
    default: break;
    }
    setState(RenderState::SrcBlend, source, m_srcBlend);
    setState(RenderState::DestBlend, destination, m_destBlend);
    setState(RenderState::SeparateAlphaBlendEnable, separate ? 1u : 0u, m_separateAlpha);
    if (separate) {
        // Max compares the two alphas and ignores the factors, so only the add needs them: source
        // alpha times one plus target alpha times zero writes the source's alpha.
        setState(RenderState::BlendOpAlpha, keepColour ? kOpAdd : kOpMax, m_blendOpAlpha);
        if (keepColour) {
            setState(RenderState::SrcBlendAlpha, kBlendOne, m_srcBlendAlpha);
            setState(RenderState::DestBlendAlpha, kBlendZero, m_destBlendAlpha);
        }
    }
}

void RendererD3D::setBlending(bool on)
{
    if (m_device)
        setState(RenderState::AlphaBlendEnable, on ? 1u : 0u, m_blending);
}

void RendererD3D::setRenderTarget(const std::shared_ptr<iRenderTarget>& target)
{
    if (target == renderTarget())
        return;
    if (auto* buffer = dynamic_cast<BufferD3D*>(target.get()); buffer && m_device) {
        // A surface that was let go with a lost device is made again before the device is given
        // it; without one the device is not called.
        if (!buffer->surface())
            buffer->restoreSurface();
        if (buffer->surface())
            m_device->setRenderTarget(0, buffer->surface());
    }
    Renderer::setRenderTarget(target);
}

void RendererD3D::setCurrentImage(const std::shared_ptr<ImageData>& image)
{
    // The same image may stand for another texture by now: an image buffer
    // let go since it was bound makes a new one when asked, and the device,
    // which still holds the old one, must be given it.
    auto* data = m_device ? dynamic_cast<ImageDataD3D*>(image.get()) : nullptr;
    std::shared_ptr<Texture> texture = data ? data->texture() : nullptr;
    if (image == currentImage() && texture == m_boundTexture.lock())
        return;
    if (m_device)
        m_device->setTexture(0, texture);
    // Held weakly, so this cache does not keep a texture alive after its image has released it.
    m_boundTexture = texture;
    Renderer::setCurrentImage(image);
}

// A depth flag alone does nothing, as the device is created without a depth buffer.
void RendererD3D::clear(const Color& colour, int flags)
{
    if (m_device && (flags & kClearColour))
        m_device->clear(kClearTarget, colour.packed(), 1.0f, 0);
}

void RendererD3D::setTextureStages(const std::shared_ptr<ImageData>& image)
{
    // A step from an ordinary image (1) to an alpha-only one (0) changes just the colour pair, as
    // alpha is textured in both. From 0 to no image (2) just the alpha pair changes.
    const int state = !image ? 2 : image->alphaOnly() ? 0 : 1;
    if (state == m_textureStage || !m_device)
        return;
    // Colour from the vertex alone (0, 2) or times the texture (1); alpha
    // times the texture (0, 1) or from the vertex alone (2).
    const auto colourTextured = [](int s) { return s == 1; };
    const auto alphaTextured = [](int s) { return s != 2; };
    if (colourTextured(state) != colourTextured(m_textureStage)) {
        const bool textured = colourTextured(state);
        m_device->setTextureStageState(0, StageState::ColorOp, textured ? kOpModulate : kOpSelectArg1);
        m_device->setTextureStageState(0, StageState::ColorArg1, textured ? kArgTexture : kArgDiffuse);
    }
    if (alphaTextured(state) != alphaTextured(m_textureStage)) {
        const bool textured = alphaTextured(state);
        m_device->setTextureStageState(0, StageState::AlphaOp, textured ? kOpModulate : kOpSelectArg1);
        m_device->setTextureStageState(0, StageState::AlphaArg1, textured ? kArgTexture : kArgDiffuse);
    }
    m_textureStage = state;
}

// Direct3D draws with the states set at the time of the call, so they are put in place first. A
// clear uses none of them and returns before the caches are touched.
void RendererD3D::drawBatch(const VertexBufferSlice& slice)
{
    if (isDeviceLost() || !m_device)
        return;
    if (slice.kind == VertexBufferSlice::kClear) {
        clear(slice.colour, kClearColour);
        return;
    }
    setBlendMode(slice.blendMode);
    setBlending(slice.blending);
    setTextureStages(slice.image);
    if (slice.kind == VertexBufferSlice::kTriangles)
        drawTriangles(slice);
    else if (slice.kind == VertexBufferSlice::kLines)
        drawLines(slice);
}

// The base vertex is 0, so indices count from the start of the shared vertex buffer. A list takes
// three indices for each triangle, so 6 give 2; strips and fans go without indices and share
// vertices, so 4 vertices give 2.
void RendererD3D::drawTriangles(const VertexBufferSlice& slice)
{
    setCurrentImage(slice.image);
    const int first = static_cast<int>(slice.firstVertex), count = static_cast<int>(slice.vertexCount);
    switch (slice.primitive) {
    case VertexBufferSlice::kTriangleList:
        m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, first, count, static_cast<int>(slice.firstIndex),
                                       static_cast<int>(slice.indexCount / 3));
        break;
    case VertexBufferSlice::kTriangleStrip:
        m_device->drawPrimitive(PrimitiveType::TriangleStrip, first, count - 2);
        break;
    case VertexBufferSlice::kTriangleFan: m_device->drawPrimitive(PrimitiveType::TriangleFan, first, count - 2); break;
    default: break;
    }
}

// A list takes two vertices for each line, so 6 make 3 lines; a strip joins neighbours, so 6 make
// 5.
void RendererD3D::drawLines(const VertexBufferSlice& slice)
{
    const int first = static_cast<int>(slice.firstVertex), count = static_cast<int>(slice.vertexCount);
    switch (slice.primitive) {
    case VertexBufferSlice::kLineList: m_device->drawPrimitive(PrimitiveType::LineList, first, count / 2); break;
    case VertexBufferSlice::kLineStrip: m_device->drawPrimitive(PrimitiveType::LineStrip, first, count - 1); break;
    default: break;
    }
}

// Returns none without a device, for a zero or too large size, or when the texture cannot be
// created. Direct3D keeps managed textures in system memory as well, so restoreDevice has no work
// with these images.
std::shared_ptr<ImageData> RendererD3D::createImageData(const std::string& name, int width, int height,
                                                        bool clearToTransparent)
{
    if (!m_device || !fitsTextureLimit(width, height) || width == 0 || height == 0)
        return {};
    int textureWidth = width, textureHeight = height;
    // The texture's size may be changed to suit the adapter, so the image is given both sizes.
    adjustTextureSize(textureWidth, textureHeight);
    std::shared_ptr<Texture> texture;
    if (!succeeded(m_device->createTexture(textureWidth, textureHeight, 1, 0, Format::A8R8G8B8, Pool::Managed, texture))
        || !texture)
        return {};
    auto data = std::make_shared<ImageDataD3D>(std::move(texture), name, width, height, textureWidth, textureHeight,
                                               imageManager());
    if (clearToTransparent)
        data->clearToTransparent();
    if (imageManager())
        imageManager()->registerImageData(data, true);
    return data;
}

// Direct3D 9 wants render targets in the default pool, whose contents do not outlast a reset. The
// image therefore also gets a system-memory copy of the same size and format, and the renderer
// through which it can make its texture again.
std::shared_ptr<ImageData> RendererD3D::createImageBuffer(const std::string& name, int width, int height,
                                                          bool withAlpha, bool clearToTransparent)
{
    if (!m_device || !fitsTextureLimit(width, height) || width == 0 || height == 0)
        return {};
    int textureWidth = width, textureHeight = height;
    adjustTextureSize(textureWidth, textureHeight);
    const Format format = withAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    std::shared_ptr<Texture> texture;
    if (!succeeded(
            m_device->createTexture(textureWidth, textureHeight, 1, kUsageRenderTarget, format, Pool::Default, texture))
        || !texture)
        return {};
    std::shared_ptr<Surface> copy, surface;
    // Without a copy the picture could not survive a lost device.
    if (!succeeded(m_device->createOffscreenPlainSurface(textureWidth, textureHeight, format, Pool::SystemMemory, copy))
        || !succeeded(texture->getSurfaceLevel(0, surface)))
        return {};
    auto data = std::make_shared<ImageDataBufferD3D>(std::static_pointer_cast<RendererD3D>(shared_from_this()), name,
                                                     std::move(surface), std::move(texture), std::move(copy), width,
                                                     height, textureWidth, textureHeight, format, imageManager());
    data->setUsesAlpha(withAlpha);
    if (clearToTransparent)
        data->clearToTransparent();
    if (imageManager())
        imageManager()->registerImageData(data, false);
    return data;
}

std::shared_ptr<ImageData> RendererD3D::backBuffer()
{
    const std::shared_ptr<iRenderTarget>& main = mainTarget();
    std::shared_ptr<Surface> surface, copy;
    if (!m_device || !main || !succeeded(m_device->getRenderTarget(0, surface)) || !surface)
        return {};
    const Format format = surface->format();
    if (!succeeded(
            m_device->createOffscreenPlainSurface(main->width(), main->height(), format, Pool::SystemMemory, copy)))
        return {};
    auto data = std::make_shared<ImageDataBufferD3D>(
        std::static_pointer_cast<RendererD3D>(shared_from_this()), "BackBuffer", std::move(surface), nullptr,
        std::move(copy), main->width(), main->height(), main->width(), main->height(), format, imageManager());
    // Copied at once, because later drawing goes over the same surface.
    data->copyToSystemMemory();
    if (imageManager())
        imageManager()->registerImageData(data, false);
    return data;
}

void RendererD3D::evictResources()
{
    if (m_device)
        m_device->evictManagedResources();
}

// Gives the device the image and hot spot of the window's custom cursor; called after creation and
// after a reset. If the window, cursor, frame or texture is missing, the device's cursor is left
// as it was.
void RendererD3D::updateCursor()
{
    std::shared_ptr<GameWindow> window = m_window.lock();
    if (!m_device || !window || !window->isCustomCursorShowing())
        return;
    std::shared_ptr<CustomCursor> cursor = window->getCustomCursor();
    if (!cursor || !cursor->image)
        return;
    std::shared_ptr<ImageFrame> frame = cursor->image->frame(cursor->frame);
    auto* data = frame ? dynamic_cast<ImageDataD3D*>(frame->imageData().get()) : nullptr;
    std::shared_ptr<Texture> texture = data ? data->texture() : nullptr;
    std::shared_ptr<Surface> surface;
    if (texture && succeeded(texture->getSurfaceLevel(0, surface)))
        m_device->setCursorProperties(cursor->hotX, cursor->hotY, *surface);
}

} // namespace Vantor
