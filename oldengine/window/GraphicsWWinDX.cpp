#include "oldengine/window/GraphicsWWinDX.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/window/GraphicsParticleDX.h"
#include "oldengine/window/ImageWinDX.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace window {

using namespace platform::d3d9;

namespace {

constexpr int kColouredStride = 20;
constexpr int kPointsBufferBytes = 20000;

struct ColouredVertex {
    float x, y, z, rhw;
    uint32_t colour;
};
static_assert(sizeof(ColouredVertex) == kColouredStride);

GraphicsWWinDX::LibraryLoader& libraryLoader()
{
    static GraphicsWWinDX::LibraryLoader loader = platform::d3d9::loadLibrary;
    return loader;
}

// The layer is loaded once and kept for the process.
Library* library()
{
    static std::unique_ptr<Library>* loaded = nullptr;
    if (!loaded)
        loaded = new std::unique_ptr<Library>(libraryLoader()());
    return loaded->get();
}

void log(const std::string& line) { platform::debugLog(line); }

} // namespace

void GraphicsWWinDX::setLibraryLoader(LibraryLoader loader) { libraryLoader() = std::move(loader); }

// ---- matrix stack ----

GraphicsWWinDX::QMMatrixStack::Matrix GraphicsWWinDX::QMMatrixStack::identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

GraphicsWWinDX::QMMatrixStack::Matrix GraphicsWWinDX::QMMatrixStack::multiply(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
    return out;
}

void GraphicsWWinDX::QMMatrixStack::apply(const Matrix& m, float x, float y, float& outX, float& outY)
{
    outX = m[0] * x + m[1] * y + m[3];
    outY = m[4] * x + m[5] * y + m[7];
}

void GraphicsWWinDX::QMMatrixStack::push() { m_nodes.push_back(m_nodes.empty() ? identity() : m_nodes.back()); }

void GraphicsWWinDX::QMMatrixStack::pop()
{
    if (m_nodes.empty()) {
        log("Warning!  Trying to pop matrix from empty stack!");
        return;
    }
    m_nodes.pop_back();
}

const GraphicsWWinDX::QMMatrixStack::Matrix* GraphicsWWinDX::QMMatrixStack::top() const
{
    if (m_nodes.empty()) {
        log("Error!  Trying to get a matrix from empty stack!");
        return nullptr;
    }
    return &m_nodes.back();
}

void GraphicsWWinDX::QMMatrixStack::multiplyTop(const Matrix& right)
{
    if (m_nodes.empty()) {
        log("Error!  Trying to get a matrix from empty stack!");
        return;
    }
    m_nodes.back() = multiply(m_nodes.back(), right);
}

void GraphicsWWinDX::QMMatrixStack::loadIdentity()
{
    if (m_nodes.empty())
        log("Error!  Trying to get a matrix from empty stack!");
    else
        m_nodes.back() = identity();
}

void GraphicsWWinDX::QMMatrixStack::translate(float x, float y)
{
    Matrix t = identity();
    t[3] = x;
    t[7] = y;
    multiplyTop(t);
}

void GraphicsWWinDX::QMMatrixStack::scale(float x, float y)
{
    Matrix s = identity();
    s[0] = x;
    s[5] = y;
    multiplyTop(s);
}

void GraphicsWWinDX::QMMatrixStack::rotate(float degrees)
{
    const float r = degrees * kDegreesToRadians;
    Matrix m = identity();
    m[0] = std::cos(r);
    m[1] = -std::sin(r);
    m[4] = std::sin(r);
    m[5] = std::cos(r);
    multiplyTop(m);
}

// ---- device ----

GraphicsWWinDX::GraphicsWWinDX(platform::Window* window) : m_window(window)
{
    if (m_window) {
        const platform::Rect client = m_window->clientRect();
        m_clientWidth = client.width;
        m_clientHeight = client.height;
    }
    clip.setBounds(util::RectangleNM(0, 0, m_clientWidth, m_clientHeight));
}

GraphicsWWinDX::~GraphicsWWinDX()
{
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
    for (int retry = 0; answer == kNotAvailable && retry < 10; ++retry) {
        platform::sleepMs(100);
        answer = m_direct3D->deviceCaps(0, DeviceType::Hal, caps);
    }
    if (answer == kNotAvailable)
        process::fatalGraphicsError("IDS_DXERR_NODLL");
    m_behaviour =
        (caps.hardwareTransformAndLight ? kHardwareVertexProcessing : kSoftwareVertexProcessing) | kMultithreaded;
    m_scissorSupported = caps.scissorTest;

    m_parameters = PresentParameters{};
    m_parameters.backBufferWidth = m_clientWidth;
    m_parameters.backBufferHeight = m_clientHeight;
    m_parameters.backBufferFormat = Format::A8R8G8B8;
    m_parameters.backBufferCount = 1;
    m_parameters.swapEffect = caps.alphaFullScreenFlipOrDiscard ? SwapEffect::Discard : SwapEffect::Copy;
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
            m_direct3D.reset();
            return result;
        }
    }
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
        if (m_lostFlag) {
            lang::ObjectLock guard(m_lostFlag, true);
            m_lostFlag->lost = false;
        }
        return result;
    }
    m_resetFailures = 0;
    m_coopTries = 0;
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
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, kCullNone);
    m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->setRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    m_device->setRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    return result;
}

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

void GraphicsWWinDX::rebuildDevice(bool windowed)
{
    if (!m_device)
        return;
    if (m_window) {
        const platform::Rect client = m_window->clientRect();
        m_clientWidth = client.width;
        m_clientHeight = client.height;
    }
    releaseDeviceResources(true);
    releaseParticleBuffers();
    releaseDevice();
    createDXDevice(windowed, false);
}

std::shared_ptr<VertexBuffer> GraphicsWWinDX::createVertexBuffer(int index, int count)
{
    if (!m_device || index < 0 || index > 2)
        return nullptr;
    if (m_buffers[index])
        return m_buffers[index];
    if (index < 2)
        m_quadPosition[index] = 0;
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

bool GraphicsWWinDX::drawQuad(int index, const void* vertices)
{
    const int stride = index == 0 ? kTexturedStride : kColouredStride;
    auto buffer = createVertexBuffer(index, 4 * kQuadRing);
    if (!buffer)
        return false;
    int32_t& position = m_quadPosition[index];
    if (position >= kQuadRing)
        position = 0;
    void* data = nullptr;
    if (!succeeded(
            buffer->lock(position * 4 * stride, 4 * stride, &data, position > 0 ? kLockNoOverwrite : kLockDiscard)))
        return false;
    std::memcpy(data, vertices, size_t(4 * stride));
    buffer->unlock();
    m_device->setStreamSource(0, buffer, 0, stride);
    m_device->drawPrimitive(PrimitiveType::TriangleFan, position * 4, 2);
    ++position;
    return true;
}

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
    if (m_sceneBegun && m_device)
        applyRenderMode(mode);
    return true;
}

void GraphicsWWinDX::beginScene()
{
    if (m_sceneBegun || !m_device)
        return;
    m_sceneBegun = true;
    m_device->clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
    m_device->beginScene();
    m_device->setRenderState(RenderState::ZEnable, 1);
    m_device->setRenderState(RenderState::ColorVertex, 1);
    applyRenderMode(renderMode);
    if (m_scissorSupported)
        m_device->setRenderState(RenderState::ScissorTestEnable, 1);
    m_device->setTextureStageState(0, StageState::AlphaOp, kOpModulate);
    m_device->setTextureStageState(0, StageState::AlphaArg1, kArgTexture);
    m_device->setTextureStageState(0, StageState::AlphaArg2, kArgDiffuse);
    m_device->setTextureStageState(0, StageState::ColorOp, kOpModulate2x);
    m_device->setTextureStageState(0, StageState::ColorArg1, kArgTexture);
    m_device->setTextureStageState(0, StageState::ColorArg2, kArgDiffuse);
    m_device->setSamplerState(0, SamplerState::MagFilter, kFilterLinear);
    m_device->setSamplerState(0, SamplerState::MinFilter, kFilterLinear);
    m_device->setSamplerState(0, SamplerState::MipFilter, kFilterNone);
    m_device->setSamplerState(0, SamplerState::AddressU, kAddressClamp);
    m_device->setSamplerState(0, SamplerState::AddressV, kAddressClamp);
    m_device->setVertexDeclaration(m_texturedDeclaration);
    ImageWinDX::flushDeferredTextures();
}

bool GraphicsWWinDX::beginDrawing()
{
    if (m_drawingDepth++ == 0) {
        if (!m_device)
            createDXDevice(m_bWindowed, false);
        m_sceneBegun = false;
    }
    return true;
}

void GraphicsWWinDX::endDrawing()
{
    bool presented = false;
    if (m_drawingDepth > 0 && --m_drawingDepth == 0 && m_sceneBegun && m_device) {
        m_device->endScene();
        if (!renderingToTexture) {
            presented = true;
            if (m_device->present() == kDeviceLost) {
                log("endDrawing(): device is lost");
                signalDeviceLost();
            }
        }
    }
    if (m_drawingDepth == 0 && !presented && !renderingToTexture && m_device)
        testCooperativeLevel(false);
}

void GraphicsWWinDX::clear()
{
    if (m_device)
        m_device->clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
}

// ---- device loss ----

int GraphicsWWinDX::testCooperativeLevel(bool quiet)
{
    if (!m_device)
        return kFail;
    const int answer = m_device->testCooperativeLevel();
    if (quiet)
        return answer;
    log("testCooperativeLevel");
    if (answer == kDeviceLost)
        log("testCooperativeLevel: Device lost");
    else if (answer == kDeviceNotReset)
        signalDeviceLost();
    return answer;
}

void GraphicsWWinDX::signalDeviceLost()
{
    if (process::isSleeping() || !m_lostFlag)
        return;
    lang::ObjectLock guard(m_lostFlag, true);
    log("signalDeviceLost");
    if (m_lostFlag->lost)
        return;
    m_lostFlag->lost = true;
    log("Warning: Device has been lost!!");
    if (m_window)
        platform::postWindowMessage(m_window, 0x510);
}

int32_t GraphicsWWinDX::RestoreDevice(bool windowed)
{
    const int answer = testCooperativeLevel(false);
    if (answer == kDeviceLost) {
        ++m_coopTries;
        log("RestoreDevice: testCooperativeLevel = D3DERR_LOSTDEVICE");
        log("    CoopTries = " + std::to_string(m_coopTries));
        return kDeviceLost;
    }
    if (answer == kDeviceNotReset) {
        log("RestoreDevice: testCooperativeLevel = D3DERR_DEVICENOTRESET");
        releaseDeviceResources(true);
        const int result = createDXDevice(windowed, true);
        if (succeeded(result))
            restoreResources();
        return result;
    }
    log("RestoreDevice: testCooperativeLevel = " + std::to_string(answer));
    return answer;
}

int32_t GraphicsWWinDX::recreateDevice(bool windowed)
{
    const int answer = testCooperativeLevel(false);
    if (answer == kDeviceNotReset)
        return RestoreDevice(windowed);
    if (answer != kDeviceLost)
        return answer;
    log("recreateDevice: testCooperativeLevel = D3DERR_LOSTDEVICE");
    releaseDeviceResources(false);
    releaseDevice();
    const int result = createDXDevice(windowed, false);
    if (succeeded(result))
        restoreResources();
    return result;
}

void GraphicsWWinDX::releaseDeviceResources(bool immediately)
{
    ImageWinDX::releaseAllTextures(immediately);
    if (immediately)
        ImageWinDX::flushDeferredTextures();
    for (int i = 0; i < 3; ++i)
        if (m_buffers[i]) {
            log("Clearing Vertex Buffer " + std::to_string(i));
            m_buffers[i].reset();
        }
    m_targetTexture.reset();
    m_savedTarget.reset();
}

void GraphicsWWinDX::restoreResources()
{
    lang::ObjectLock guard(this, true);
    for (GraphicsParticleDX* renderer : m_particleRenderers)
        renderer->markForRebuild();
}

void GraphicsWWinDX::releaseParticleBuffers()
{
    lang::ObjectLock guard(this, true);
    for (GraphicsParticleDX* renderer : m_particleRenderers) {
        renderer->releaseBuffers();
        renderer->detach();
    }
    m_particleRenderers.clear();
}

void GraphicsWWinDX::removeParticleRenderer(GraphicsParticleDX* renderer)
{
    lang::ObjectLock guard(this, true);
    m_particleRenderers.erase(std::remove(m_particleRenderers.begin(), m_particleRenderers.end(), renderer),
                              m_particleRenderers.end());
}

GraphicsParticle* GraphicsWWinDX::createParticleRenderer()
{
    auto* renderer = new GraphicsParticleDX(this);
    lang::ObjectLock guard(this, true);
    m_particleRenderers.push_back(renderer);
    return renderer;
}

// ---- state and transforms ----

Graphics* GraphicsWWinDX::create()
{
    if (!beginDrawing())
        return nullptr;
    savedStates = saveState(savedStates);
    m_matrices.push();
    addRef();
    return this;
}

void GraphicsWWinDX::dispose()
{
    if (GraphicsDataStorage* saved = savedStates) {
        restoreState(saved);
        savedStates = saved->previous;
        delete saved;
    }
    m_matrices.pop();
    endDrawing();
}

void GraphicsWWinDX::translate(int32_t dx, int32_t dy)
{
    Graphics::translate(dx, dy);
    if ((dx != 0 || dy != 0) && m_matrices.depth() > 0)
        m_matrices.translate(float(dx), float(dy));
}

bool GraphicsWWinDX::scale(double sx, double sy)
{
    Graphics::scale(sx, sy);
    if (m_drawingDepth <= 0)
        return false;
    if (sx != 1.0 || sy != 1.0)
        m_matrices.scale(float(sx), float(sy));
    return true;
}

bool GraphicsWWinDX::rotate(double degrees)
{
    if (m_drawingDepth <= 0)
        return false;
    if (degrees != 0)
        m_matrices.rotate(float(degrees));
    return true;
}

bool GraphicsWWinDX::flip(int32_t bits)
{
    if (m_drawingDepth <= 0)
        return false;
    if (bits != 0)
        scale((bits & 1) ? -1.0 : 1.0, (bits & 2) ? -1.0 : 1.0);
    return true;
}

bool GraphicsWWinDX::getQuadColors(uint32_t (&colours)[4]) const
{
    const auto doubled = [](uint32_t argb) {
        const uint32_t a = std::min<uint32_t>((argb >> 24) * 2, 255);
        return (argb & 0x00FFFFFFu) | a << 24;
    };
    if (cornerColorsSet) {
        for (int i = 0; i < 4; ++i)
            colours[i] = doubled(getCornerColor(i));
        return true;
    }
    colours[0] = colours[1] = colours[2] = colours[3] = doubled(getBalanceColor());
    return false;
}

// ---- fills and lines ----

void GraphicsWWinDX::applyClip()
{
    if (!m_scissorSupported || !m_device)
        return;
    const bool partial =
        clip.x > 0 || clip.y > 0 || clip.x + clip.width < m_clientWidth || clip.y + clip.height < m_clientHeight;
    if (partial)
        m_device->setScissorRect({clip.x, clip.y, clip.x + clip.width, clip.y + clip.height});
    else
        m_device->setScissorRect({0, 0, m_clientWidth, m_clientHeight});
}

void GraphicsWWinDX::fillQuad(const float (&xs)[4], const float (&ys)[4], uint32_t colour)
{
    beginScene();
    if (!m_device)
        return;
    applyClip();
    ColouredVertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {xs[i] + float(translateX), ys[i] + float(translateY), 0.0f, 1.0f, colour};
    m_device->setTexture(0, nullptr);
    m_device->setVertexDeclaration(m_colouredDeclaration);
    drawQuad(1, vertices);
    m_device->setVertexDeclaration(m_texturedDeclaration);
}

void GraphicsWWinDX::fillRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    fillRect(x, y, width, height, color.argb);
}

void GraphicsWWinDX::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    const float x1 = float(x), y1 = float(y), x2 = float(x + width), y2 = float(y + height);
    fillQuad({x1, x2, x2, x1}, {y1, y1, y2, y2}, colour);
}

void GraphicsWWinDX::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width)
{
    const uint32_t colour = color.argb | 0xFF000000u;
    if (width <= 1 && (x1 == x2 || y1 == y2)) {
        // One pixel row or column from the first point up to the second,
        // as the GDI graphics draw it.
        if (x1 == x2 && y1 == y2)
            return;
        const float left = float(std::min(x1, x2)), top = float(std::min(y1, y2));
        const float right = y1 == y2 ? float(std::max(x1, x2)) : left + 1;
        const float bottom = x1 == x2 ? float(std::max(y1, y2)) : top + 1;
        fillQuad({left, right, right, left}, {top, top, bottom, bottom}, colour);
        return;
    }
    float nx = float(-(y2 - y1)), ny = float(x2 - x1);
    const float length = std::sqrt(nx * nx + ny * ny);
    if (length != 0) {
        nx /= length;
        ny /= length;
    }
    const float ox = float(int32_t(nx * float(width))), oy = float(int32_t(ny * float(width)));
    fillQuad({float(x1), float(x2), float(x2) + ox, float(x1) + ox},
             {float(y1), float(y2), float(y2) + oy, float(y1) + oy}, colour);
}

int32_t GraphicsWWinDX::drawPolyline(const Polygon& polygon, int32_t width)
{
    if (polygon.npoints < 2)
        return 0;
    for (int32_t i = 0; i + 1 < polygon.npoints; ++i)
        drawLine(polygon.xpoints[i], polygon.ypoints[i], polygon.xpoints[i + 1], polygon.ypoints[i + 1], width);
    return polygon.npoints - 1;
}

int32_t GraphicsWWinDX::drawPolygon(const Polygon& polygon)
{
    for (int32_t i = 0; i < polygon.npoints; ++i) {
        const int32_t next = (i + 1) % polygon.npoints;
        drawLine(polygon.xpoints[i], polygon.ypoints[i], polygon.xpoints[next], polygon.ypoints[next], 1);
    }
    return polygon.npoints;
}

// ---- blending and masks ----

void GraphicsWWinDX::setAlphaBlend(bool on)
{
    if (!m_device)
        return;
    if (on) {
        m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
        m_device->setRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
        m_device->setRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    } else {
        m_device->setRenderState(RenderState::SrcBlend, kBlendOne);
        m_device->setRenderState(RenderState::DestBlend, kBlendZero);
    }
}

void GraphicsWWinDX::beginMask()
{
    if (!m_device)
        return;
    beginScene();
    writeMaskStates();
    m_device->clear(kClearStencil, 0xFF000000u, 1.0f, 0);
}

void GraphicsWWinDX::writeMaskStates()
{
    m_device->setRenderState(RenderState::StencilEnable, 1);
    m_device->setRenderState(RenderState::StencilFunc, kCmpAlways);
    m_device->setRenderState(RenderState::StencilRef, 1);
    m_device->setRenderState(RenderState::StencilMask, 1);
    m_device->setRenderState(RenderState::StencilZFail, kStencilKeep);
    m_device->setRenderState(RenderState::StencilFail, kStencilKeep);
    m_device->setRenderState(RenderState::StencilPass, kStencilReplace);
    m_device->setRenderState(RenderState::SrcBlend, kBlendZero);
    m_device->setRenderState(RenderState::DestBlend, kBlendOne);
    if (m_alphaTestSupported) {
        // Only pixels with alpha write the mask.
        m_device->setRenderState(RenderState::AlphaRef, 0);
        m_device->setRenderState(RenderState::AlphaTestEnable, 1);
        m_device->setRenderState(RenderState::AlphaFunc, kCmpNotEqual);
    }
    m_maskMode = 2;
}

void GraphicsWWinDX::useMask(bool writing)
{
    // Outside beginMask/endMask there is no mask to write or draw through:
    // writing would leave every later draw invisible.
    if (!m_device || m_maskMode == 0 || (m_maskMode == 2 && writing) || (m_maskMode == 1 && !writing))
        return;
    if (writing) {
        writeMaskStates();
        return;
    }
    m_device->setRenderState(RenderState::StencilFunc, m_maskInverted ? kCmpEqual : kCmpNotEqual);
    m_device->setRenderState(RenderState::StencilPass, kStencilKeep);
    m_device->setRenderState(RenderState::AlphaTestEnable, 0);
    setAlphaBlend(true);
    m_maskMode = 1;
}

void GraphicsWWinDX::endMask()
{
    if (!m_device)
        return;
    setAlphaBlend(true);
    m_device->setRenderState(RenderState::StencilEnable, 0);
    m_device->setRenderState(RenderState::AlphaTestEnable, 0);
    m_maskMode = 0;
}

// ---- render to texture and read-back ----

void GraphicsWWinDX::textureSize(int32_t& width, int32_t& height) const
{
    textureSize(width, height, m_powerOfTwo, m_squareOnly, m_maxTextureWidth, m_maxTextureHeight);
}

void GraphicsWWinDX::textureSize(int32_t& width, int32_t& height, bool powerOfTwo, bool squareOnly, int32_t maxWidth,
                                 int32_t maxHeight)
{
    const auto roundUp = [](int32_t side, int32_t maximum) {
        int32_t p = 2;
        while (p < side)
            p *= 2;
        return p > maximum ? side : p;
    };
    if (powerOfTwo) {
        width = roundUp(width, maxWidth);
        height = roundUp(height, maxHeight);
    }
    if (squareOnly && width != height)
        width = height = std::max(width, height);
}

Graphics* GraphicsWWinDX::beginRenderToTexture(int32_t& width, int32_t& height)
{
    if (!beginDrawing())
        return nullptr;
    savedStates = saveState(savedStates);
    m_matrices.push();
    addRef();
    if (!m_device)
        return this;
    m_device->getRenderTarget(0, m_savedTarget);
    textureSize(width, height);
    std::shared_ptr<Texture> texture;
    if (succeeded(
            m_device->createTexture(width, height, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, texture))) {
        m_targetTexture = texture;
        m_targetWidth = width;
        m_targetHeight = height;
        std::shared_ptr<Surface> surface;
        if (succeeded(texture->getSurfaceLevel(0, surface)))
            m_device->setRenderTarget(0, surface);
    }
    renderingToTexture = true;
    return this;
}

void GraphicsWWinDX::endRenderToTexture(ImageBase* image, int32_t width, int32_t height)
{
    dispose();
    if (m_device && m_savedTarget)
        m_device->setRenderTarget(0, m_savedTarget);
    m_savedTarget.reset();
    copyTextureToImage(image, width, height);
    renderingToTexture = false;
}

void GraphicsWWinDX::copyTextureToImage(ImageBase* image, int32_t width, int32_t height)
{
    std::shared_ptr<Texture> texture = std::move(m_targetTexture);
    if (!texture || !m_device || !image)
        return;
    std::shared_ptr<Surface> plain, level;
    int hr = m_device->createOffscreenPlainSurface(width, height, Format::A8R8G8B8, Pool::SystemMemory, plain);
    if (!succeeded(hr)) {
        log("Failed to create offscreen plain surface, hr = " + std::to_string(hr));
        return;
    }
    if (!succeeded(texture->getSurfaceLevel(0, level)))
        return;
    m_device->getRenderTargetData(*level, *plain);
    LockedRect locked;
    hr = plain->lockRect(locked, nullptr, kLockReadOnly | kLockNoSysLock | kLockNoDirtyUpdate);
    if (!succeeded(hr)) {
        log("Failed to lock rect, Graphics::copyTextureToImage, hr = " + std::to_string(hr));
        return;
    }
    uint32_t* pixels = image->getData();
    if (pixels) {
        // Only the part that the texture, the surface and the image share.
        const int32_t columns = std::min({m_targetWidth, plain->width(), image->width});
        const int32_t rows = std::min({m_targetHeight, plain->height(), image->height});
        for (int32_t row = 0; row < rows; ++row)
            std::memcpy(pixels + size_t(row) * size_t(image->width),
                        static_cast<const uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                        size_t(columns) * 4);
        image->dirty = true;
    }
    plain->unlockRect();
    if (auto* dx = dynamic_cast<ImageWinDX*>(image))
        dx->adoptTexture(std::move(texture));
}

void GraphicsWWinDX::getBackBuffer(int32_t, int32_t, int32_t width, int32_t height, uint32_t* pixels)
{
    if (!m_device || !pixels)
        return;
    std::shared_ptr<Surface> surface;
    int hr = m_device->getBackBuffer(surface);
    if (!succeeded(hr)) {
        log("Failed to get back buffer, hr = " + std::to_string(hr));
        return;
    }
    LockedRect locked;
    hr = surface->lockRect(locked, nullptr, kLockReadOnly | kLockNoSysLock | kLockNoDirtyUpdate);
    if (!succeeded(hr)) {
        log("Failed to lock rect, Graphics::getBackBuffer, hr = " + std::to_string(hr));
        return;
    }
    // The caller's rows are width pixels; only the part the back buffer has
    // is copied.
    const int32_t columns = std::min(width, surface->width());
    const int32_t rows = std::min(height, surface->height());
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(pixels + size_t(row) * size_t(width),
                    static_cast<const uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                    size_t(std::max(columns, 0)) * 4);
    surface->unlockRect();
}

// ---- images ----

bool GraphicsWWinDX::drawImage(ImageBase* image, int32_t x, int32_t y)
{
    if (!image)
        return false;
    image->load();
    if (!image->pixels)
        return false;
    beginScene();
    uint32_t colours[4];
    const bool corners = getQuadColors(colours);
    ImageWinDX::drawTiles(image, this, x + (image->width >> 1), y + (image->height >> 1),
                          util::RectangleNM(0, 0, image->width, image->height), colours, corners, 1.0, 1.0, 0.0, 0);
    return true;
}

bool GraphicsWWinDX::drawImage(ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source,
                               double scaleX, double scaleY, double rotation, int32_t flip)
{
    if (!image)
        return false;
    image->load();
    if (!image->pixels)
        return false;
    beginScene();
    uint32_t colours[4];
    const bool corners = getQuadColors(colours);
    ImageWinDX::drawTiles(image, this, centreX, centreY, source, colours, corners, scaleX, scaleY, rotation, flip);
    return true;
}

} // namespace window
