/*
 * Drives a Direct3D 9 device for one window: it creates or resets the device, streams quads
 * through dynamic vertex buffers and brackets each paint. The outermost beginDrawing creates a
 * missing device and settles whether the paint holds its quads; beginScene then sets the states
 * once per paint. The outermost endDrawing draws held quads, ends the scene and presents. Buffer
 * positions, the drawing depth and the scene flag are shared by these steps, so calls to
 * beginDrawing and endDrawing must pair up.
 */
#include "oldengine/window/GraphicsWWinDX.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/window/ImageWinDX.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FrameReport.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace window {

using namespace platform::d3d9;

namespace {

// The size of buffer 2, whatever count createVertexBuffer is given.
constexpr int kPointsBufferBytes = 20000;

GraphicsWWinDX::LibraryLoader& libraryLoader()
{
    static GraphicsWWinDX::LibraryLoader loader = platform::d3d9::loadLibrary;
    return loader;
}

// The layer is loaded once and kept for the process.
Library* library()
{
    // The holder is allocated and never deleted, so no static destructor unloads the layer at
    // exit. A null result is kept as well: a load that failed is not tried again.
    static std::unique_ptr<Library>* loaded = nullptr;
    if (!loaded)
        loaded = new std::unique_ptr<Library>(libraryLoader()());
    return loaded->get();
}

} // namespace

void GraphicsWWinDX::log(const std::string& line) { platform::traceLog(line); }

// Has an effect only before the first call of library(), which keeps what its first load gave.
void GraphicsWWinDX::setLibraryLoader(LibraryLoader loader) { libraryLoader() = std::move(loader); }

// ---- device ----

GraphicsWWinDX::GraphicsWWinDX(platform::Window* window)
    : m_window(window), m_drawingCounts(platform::FrameReport::fromEnvironment())
{
    // Without a window both sizes stay 0 and the clip is empty.
    if (m_window) {
        const platform::Rect client = m_window->clientRect();
        m_clientWidth = client.width;
        m_clientHeight = client.height;
    }
    clip.setBounds(util::RectangleNM(0, 0, m_clientWidth, m_clientHeight));
}

GraphicsWWinDX::~GraphicsWWinDX()
{
    // What was made from the device goes before the device, and the device before the Direct3D
    // object that created it.
    drawWholeNextPaint();
    ImageWinDX::releaseAllTextures(true);
    ImageWinDX::flushDeferredTextures();
    releaseParticleBuffers();
    m_targetTexture.reset();
    m_savedTarget.reset();
    releaseDevice();
    m_direct3D.reset();
}

bool GraphicsWWinDX::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsWWinDX") || Graphics::isInstanceOf(className);
}

// Resets the device when asked to and there is one, otherwise creates it. The texture limits are
// read only after a creation; a reset returns before them.
int GraphicsWWinDX::InitD3D(bool windowed, bool reset)
{
    Library* layer = library();
    if (!layer)
        return kFail;
    if (!m_direct3D) {
        m_direct3D = layer->create(kSdkVersion);
        if (!m_direct3D)
            return kFail;
    }
    Caps caps;
    int answer = m_direct3D->deviceCaps(0, DeviceType::Hal, caps);
    // Waits at most ten times 100 ms, about a second, for the adapter to become available.
    for (int retry = 0; answer == kNotAvailable && retry < 10; ++retry) {
        platform::sleepMs(100);
        answer = m_direct3D->deviceCaps(0, DeviceType::Hal, caps);
    }
    if (answer == kNotAvailable)
        process::fatalGraphicsError("IDS_DXERR_NODLL");
    // Kept in a member because createVertexBuffer must match it: buffers on a device with software
    // vertex processing need the matching usage flag.
    m_behaviour =
        (caps.hardwareTransformAndLight ? kHardwareVertexProcessing : kSoftwareVertexProcessing) | kMultithreaded;
    m_scissorSupported = caps.scissorTest;

    // Starts from defaults on every call, so a D16 depth format left by an earlier fallback does
    // not carry over.
    m_parameters = PresentParameters{};
    m_parameters.backBufferWidth = m_clientWidth;
    m_parameters.backBufferHeight = m_clientHeight;
    m_parameters.backBufferFormat = Format::A8R8G8B8;
    m_parameters.backBufferCount = 1;
    // The back buffer keeps its picture from one present to the next, for a
    // paint to draw only what changed; without that, the swap that the
    // device does best.
    m_parameters.swapEffect = m_damageOn || !caps.alphaFullScreenFlipOrDiscard ? SwapEffect::Copy : SwapEffect::Discard;
    m_parameters.deviceWindow = m_window;
    m_parameters.windowed = windowed;
    m_parameters.enableAutoDepthStencil = true;
    m_parameters.autoDepthStencilFormat = Format::D24S8;
    m_parameters.lockableBackBuffer = true;
    m_parameters.presentationInterval = PresentInterval::Immediate;

    DisplayMode mode;
    m_direct3D->adapterDisplayMode(0, mode);
    if (!succeeded(m_direct3D->checkDeviceFormat(0, DeviceType::Hal, mode.format, kUsageDepthStencil,
                                                 ResourceType::Surface, Format::D24S8)))
        return kFail;

    // Direct3D 9 refuses a reset while default-pool resources, such as the buffers in m_buffers,
    // are alive, so the caller has to release them first.
    if (reset && m_device) {
        const int result = m_device->reset(m_parameters);
        log(succeeded(result) ? "InitD3D: Reset() succeeded"
                              : "InitD3D: Reset() failed.  hr = " + std::to_string(result));
        return result;
    }
    int result = m_direct3D->createDevice(0, DeviceType::Hal, m_window, m_behaviour, m_parameters, m_device);
    if (!succeeded(result)) {
        m_parameters.autoDepthStencilFormat = Format::D16;
        result = m_direct3D->createDevice(0, DeviceType::Hal, m_window, m_behaviour, m_parameters, m_device);
        if (!succeeded(result)) {
            // Dropped so that the next call starts with a new Direct3D object.
            m_direct3D.reset();
            return result;
        }
    }
    // The limits come from the created device and are capped: one that takes 4096 gives 1024, or
    // 512 when textures must be square.
    const Caps& own = m_device->caps();
    m_maxTextureWidth = std::min(own.maxTextureWidth, 1024);
    m_maxTextureHeight = std::min(own.maxTextureHeight, 1024);
    m_powerOfTwo = own.powerOfTwoTextures;
    m_squareOnly = own.squareOnlyTextures;
    m_alphaTestSupported = own.alphaCompareGreaterEqual;
    if (m_squareOnly) {
        m_maxTextureWidth = std::min(m_maxTextureWidth, 512);
        m_maxTextureHeight = std::min(m_maxTextureHeight, 512);
    }
    return result;
}

// Does nothing when a device exists and no reset is asked for. A failed creation is fatal at once,
// while failed resets are counted and the tenth in a row is fatal; any success sets the count back
// to 0.
int GraphicsWWinDX::createDXDevice(bool windowed, bool reset)
{
    if (m_device && !reset)
        return kOk;
    m_bWindowed = windowed;
    log(std::string("createDXDevice: m_bWindowed = ") + (windowed ? "1" : "0"));
    const int result = InitD3D(windowed, reset);
    if (!succeeded(result)) {
        if (!reset)
            process::fatalGraphicsError("IDS_DXERR_NODLL");
        if (++m_resetFailures == 10)
            process::fatalGraphicsError("IDS_DXERR_RESTART");
        // The flag is cleared although the reset failed; the failure lives on in the returned
        // result and in m_resetFailures.
        if (m_lostFlag) {
            lang::ObjectLock guard(m_lostFlag, true);
            m_lostFlag->lost = false;
        }
        return result;
    }
    m_resetFailures = 0;
    m_coopTries = 0;
    // Vertex declarations survive a reset, so they are made only with a new device. The offsets
    // must match the strides: 16 bytes of position, 4 of colour and 8 of texture coordinates make
    // 28, and without the last 20.
    if (!reset) {
        if (!m_texturedDeclaration
            && !succeeded(m_device->createVertexDeclaration({{0, 0, DeclType::Float4, DeclUsage::PositionT, 0},
                                                             {0, 16, DeclType::Color, DeclUsage::Color, 0},
                                                             {0, 20, DeclType::Float2, DeclUsage::TexCoord, 0}},
                                                            m_texturedDeclaration)))
            return kFail;
        if (!m_colouredDeclaration
            && !succeeded(m_device->createVertexDeclaration(
                {{0, 0, DeclType::Float4, DeclUsage::PositionT, 0}, {0, 16, DeclType::Color, DeclUsage::Color, 0}},
                m_colouredDeclaration)))
            return kFail;
    }
    // A reset puts render states back to their defaults, so these are set after a reset as well as
    // after a creation. Culling is off because a mirrored quad winds the other way.
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, kCullNone);
    m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->setRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    m_device->setRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    return result;
}

// Keeps m_direct3D, so a later InitD3D can create a device from it again.
void GraphicsWWinDX::releaseDevice()
{
    m_texturedDeclaration.reset();
    m_colouredDeclaration.reset();
    for (auto& buffer : m_buffers)
        buffer.reset();
    if (m_device) {
        m_device.reset();
        log("Releasing device...");
    }
}

// Gives the buffer for index 0 (textured), 1 (coloured) or 2 (points), made on first use. An
// existing buffer is returned whatever its size, so count matters only the first time. Null for
// another index, without a device or when creation fails.
std::shared_ptr<VertexBuffer> GraphicsWWinDX::createVertexBuffer(int index, int count)
{
    if (!m_device || index < 0 || index > 2)
        return nullptr;
    if (m_buffers[index])
        return m_buffers[index];
    // A new buffer starts its ring at slot 0, so its first lock is a discarding one.
    if (index < 2)
        m_quadPosition[index] = 0;
    // With drawQuad's 4 * 1024 vertices this is 114688 bytes for the textured buffer and 81920 for
    // the coloured one.
    const int bytes = index == 0 ? count * kTexturedStride : index == 1 ? count * kColouredStride : kPointsBufferBytes;
    unsigned usage = kUsageDynamic | kUsageWriteOnly | (index == 2 ? unsigned(kUsagePoints) : 0u);
    if (m_behaviour & kSoftwareVertexProcessing)
        usage |= kUsageSoftwareProcessing;
    if (!succeeded(m_device->createVertexBuffer(bytes, usage, Pool::Default, m_buffers[index]))) {
        log("Failed to create vertex buffer...");
        m_buffers[index].reset();
        return nullptr;
    }
    log("Created Vertex Buffer " + std::to_string(index) + "...");
    return m_buffers[index];
}

// Takes index 0 or 1 only, as the points buffer has no ring position. Texture, declaration and
// scissor state must already be set on the device; scissor is used here just for the counts.
bool GraphicsWWinDX::drawQuad(int index, const void* vertices, const platform::d3d9::Rect& scissor)
{
    const int stride = index == 0 ? kTexturedStride : kColouredStride;
    auto buffer = createVertexBuffer(index, 4 * kQuadRing);
    if (!buffer)
        return false;
    int32_t& position = m_quadPosition[index];
    // Slot 1023 holds vertices 4092 to 4095, the last in the buffer; the next quad goes back to
    // slot 0.
    if (position >= kQuadRing)
        position = 0;
    void* data = nullptr;
    // The no-overwrite lock is a promise to leave earlier slots alone, which holds because each
    // quad writes only its own. Textured slot 5 locks 112 bytes from byte 560.
    if (!succeeded(
            buffer->lock(position * 4 * stride, 4 * stride, &data, position > 0 ? kLockNoOverwrite : kLockDiscard)))
        return false;
    std::memcpy(data, vertices, size_t(4 * stride));
    buffer->unlock();
    m_device->setStreamSource(0, buffer, 0, stride);
    m_device->drawPrimitive(PrimitiveType::TriangleFan, position * 4, 2);
    // Advanced only after the quad is drawn, so a failed lock leaves the slot for the next one.
    ++position;
    if (m_drawingCounts)
        countDrawn(*m_drawingCounts, vertices, stride, scissor);
    return true;
}

void GraphicsWWinDX::countDrawn(platform::FrameReport& counts, const void* vertices, int stride,
                                const platform::d3d9::Rect& scissor) const
{
    const bool toTexture = m_targetTexture != nullptr;
    const int32_t width = toTexture ? m_targetWidth : m_clientWidth;
    const int32_t height = toTexture ? m_targetHeight : m_clientHeight;
    util::RectangleNM box(0, 0, width, height);
    if (m_scissorSupported)
        box = box.intersection(
            util::RectangleNM(scissor.left, scissor.top, scissor.right - scissor.left, scissor.bottom - scissor.top));
    // Both vertex layouts begin with x and y as floats, so copying the first 8 bytes of each
    // vertex works for either stride.
    float corners[4][2];
    for (int i = 0; i < 4; ++i)
        std::memcpy(corners[i], static_cast<const char*>(vertices) + i * stride, sizeof corners[i]);
    // The fan of the four corners; pixel centres sit half a pixel in.
    const platform::ReportBox target{float(box.x) - 0.5f, float(box.y) - 0.5f, float(box.width), float(box.height)};
    // Splits the fan as the device does: corners 0, 1, 2 and then 0, 2, 3.
    for (int i = 1; i < 3; ++i) {
        counts.addTriangle(
            {corners[0][0], corners[0][1], corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]}, target);
    }
}

// Mode 1 adds the source, weighted by its alpha, to what is there; any other mode blends the two
// by that alpha.
void GraphicsWWinDX::applyRenderMode(int32_t mode)
{
    m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->setRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    m_device->setRenderState(RenderState::DestBlend, mode == 1 ? kBlendOne : kBlendInvSrcAlpha);
}

bool GraphicsWWinDX::setRenderMode(int32_t mode)
{
    if (mode != 0 && mode != 1)
        return false;
    // Outside a scene the mode is only checked, since beginScene applies renderMode itself.
    if (m_sceneBegun && m_device)
        applyRenderMode(mode);
    return true;
}

// Safe to repeat within a paint: only the first call after the outermost beginDrawing does
// anything.
void GraphicsWWinDX::beginScene()
{
    if (m_sceneBegun || !m_device)
        return;
    m_sceneBegun = true;
    // A paint that holds its quads clears only the parts it draws, at its end.
    if (!m_holding)
        clearArea({0, 0, m_clientWidth, m_clientHeight});
    m_device->beginScene();
    m_device->setRenderState(RenderState::ZEnable, 1);
    m_device->setRenderState(RenderState::ColorVertex, 1);
    applyRenderMode(renderMode);
    if (m_scissorSupported)
        m_device->setRenderState(RenderState::ScissorTestEnable, 1);
    m_device->setTextureStageState(0, StageState::AlphaOp, kOpModulate);
    m_device->setTextureStageState(0, StageState::AlphaArg1, kArgTexture);
    m_device->setTextureStageState(0, StageState::AlphaArg2, kArgDiffuse);
    // Colour is doubled after the multiplication, so a vertex channel of 128 leaves the texture
    // about unchanged and higher values brighten it. Alpha is not doubled here.
    m_device->setTextureStageState(0, StageState::ColorOp, kOpModulate2x);
    m_device->setTextureStageState(0, StageState::ColorArg1, kArgTexture);
    m_device->setTextureStageState(0, StageState::ColorArg2, kArgDiffuse);
    m_device->setSamplerState(0, SamplerState::MagFilter, kFilterLinear);
    m_device->setSamplerState(0, SamplerState::MinFilter, kFilterLinear);
    m_device->setSamplerState(0, SamplerState::MipFilter, kFilterNone);
    // Clamping keeps linear filtering at a texture's border from blending in texels of the
    // opposite edge.
    m_device->setSamplerState(0, SamplerState::AddressU, kAddressClamp);
    m_device->setSamplerState(0, SamplerState::AddressV, kAddressClamp);
    m_device->setVertexDeclaration(m_texturedDeclaration);
    ImageWinDX::flushDeferredTextures();
}

bool GraphicsWWinDX::beginDrawing()
{
    // Nested calls only raise the depth; the paint's state is set up once, by the outermost.
    if (m_drawingDepth++ == 0) {
        if (!m_device)
            createDXDevice(m_bWindowed, false);
        m_sceneBegun = false;
        // A paint through a mask draws as it goes.
        m_holding = m_damageOn && m_device && !renderingToTexture && m_maskMode == 0;
        if (m_holding)
            m_damage.begin({0.0f, 0.0f, float(m_clientWidth), float(m_clientHeight)});
        // Counts as a whole paint, presented in full, until the comparison at its end finds less
        // to draw.
        m_drawnShare = 1.0f;
        m_changedArea.reset();
    }
    return true;
}

void GraphicsWWinDX::endDrawing()
{
    bool presented = false;
    // Has to come before the decrement and before endScene, since held quads are still to be drawn
    // in this scene.
    if (m_drawingDepth == 1 && m_holding)
        drawChangedParts();
    // The depth is lowered inside the condition, so it falls even when no scene was begun; the
    // test for above 0 keeps a surplus call from making it negative.
    if (m_drawingDepth > 0 && --m_drawingDepth == 0 && m_sceneBegun && m_device) {
        m_device->endScene();
        if (!renderingToTexture) {
            presented = true;
            // A null area presents the whole window.
            if (m_device->present(m_changedArea ? &*m_changedArea : nullptr) == kDeviceLost) {
                log("endDrawing(): device is lost");
                signalDeviceLost();
            }
        }
    }
    // Present is what reports a lost device, so a paint that presented nothing asks the device
    // directly.
    if (m_drawingDepth == 0 && !presented && !renderingToTexture && m_device)
        testCooperativeLevel(false);
}

void GraphicsWWinDX::clear()
{
    // Held quads must reach the target first, or they would be drawn after the clear that was
    // meant to cover them.
    drawNow();
    if (m_device)
        m_device->clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
}

} // namespace window
