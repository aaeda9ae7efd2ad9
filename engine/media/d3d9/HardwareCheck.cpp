/*
 * Decides step by step whether the machine can run the game, and stops at the first test that
 * fails. The run goes from the display driver to the Direct3D library, then to the adapters and
 * last to the textures. The adapter test leaves its device behind, and the texture test draws and
 * copies on that same device, so the order matters. Each test returns 0 or a code, which run hands
 * to fail to build the support code and the message.
 */
#include "engine/media/d3d9/HardwareCheck.h"

#include "engine/media/d3d9/DrawingStates.h"

#include "engine/frame/core/SystemText.h"
#include "engine/frame/data/BasicProperties.h"
#include "platform/d3d9/DisplayDriver.h"
#include "platform/system/Clock.h"
#include "platform/system/MsvcRand.h"
#include "platform/window/Display.h"
#include "platform/window/VideoSystem.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Vantor {

using namespace platform::d3d9;

namespace {

constexpr int kTextureSide = 1024;
constexpr int kMaxModes = 1000;
constexpr int kCreateAttempts = 10;

// The stage each adapter got to, and the code the furthest one gives.
enum Stage { kNoCaps = 1, kNoTrueColour, kSmallTextures, kPaletted, kNoDevice, kNoRenderTarget, kPassed };
int codeOfStage(int stage)
{
    // Indexed by stage, where 0 means that no adapter was found. The codes do not rise with the
    // stages: kNoDevice gives 9 and kNoRenderTarget gives 8.
    static const int kCodes[] = {3, 4, 5, 6, 7, 9, 8};
    return stage >= 0 && stage < kPassed ? kCodes[stage] : 0;
}

// A pre-transformed vertex: screen position, reciprocal w, colour, texture coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
// The size is also the stream stride, and the vertex declaration in testTextures relies on the
// colour at byte 16 and the texture coordinates at byte 20.
static_assert(sizeof(ScreenVertex) == 28);

template <class Make>
bool attempt(const HardwareCheck::System& system, Make make)
{
    // Pauses 10 ms after each failed try, so a lasting failure costs about 100 ms. Without a sleep
    // function the tries follow one another at once.
    for (int i = 0; i < kCreateAttempts; ++i) {
        if (make())
            return true;
        if (system.sleep)
            system.sleep(10);
    }
    return false;
}

} // namespace

HardwareCheck::System HardwareCheck::realSystem()
{
    System system;
    system.displayDriver = displayDriverPresent;
    system.displayDepths = [] {
        platform::VideoSystem video;
        std::vector<int> depths;
        for (const platform::DisplayMode& mode : platform::displayModes(0))
            depths.push_back(mode.bitsPerPixel);
        return depths;
    };
    system.loadLibrary = loadLibrary;
    system.sleep = [](int milliseconds) { platform::sleepMs(static_cast<std::uint32_t>(milliseconds)); };
    return system;
}

HardwareCheck::HardwareCheck(std::shared_ptr<BasicProperties> properties, System system)
    : m_properties(std::move(properties)), m_system(std::move(system))
{
}

HardwareCheck::~HardwareCheck()
{
    // Each object goes before the one that made it: the device, then the interface, then the
    // library whose code they run.
    m_device.reset();
    m_direct3D.reset();
    m_library.reset();
}

bool HardwareCheck::run(bool usingBuffering)
{
    m_errorKey.clear();
    m_errorCode.clear();
    // A code of -1 keeps the number out, so this failure reads just "ND". A missing function
    // counts as a missing driver.
    if (!m_system.displayDriver || !m_system.displayDriver())
        return fail("CTEXT_ERROR_NO_DRIVER", "ND", -1);
    m_library = m_system.loadLibrary ? m_system.loadLibrary() : nullptr;
    if (!m_library)
        return fail("CTEXT_ERROR_WRONG_DIRECTX", "DX", -1);
    if (int code = testAdapters(); code != 0)
        return fail("CTEXT_ERROR_NO_HARDWARESUPPORT", "HS", code);
    if (int code = testTextures(usingBuffering); code != 0)
        return fail("CTEXT_ERROR_WRONG_DRIVER", "WD", code);
    return true;
}

bool HardwareCheck::hasTrueColourMode() const
{
    if (!m_system.displayDepths)
        return false;
    std::vector<int> depths = m_system.displayDepths();
    // Modes past the first 1000 are not looked at.
    if (depths.size() > kMaxModes)
        depths.resize(kMaxModes);
    return std::find(depths.begin(), depths.end(), 32) != depths.end();
}

int HardwareCheck::testAdapters()
{
    if (!m_library)
        return 1;
    m_direct3D = m_library->create(kSdkVersion);
    if (!m_direct3D)
        return 2;
    const int count = m_direct3D->adapterCount();
    int furthest = 0;
    // The first adapter that passes ends the search, so m_caps then describes the chosen one.
    for (int adapter = 0; adapter < count && m_adapter < 0; ++adapter) {
        // The stage names the test about to be made. Whichever test fails therefore leaves its own
        // stage behind.
        int stage = kNoCaps;
        DisplayMode desktop;
        std::unique_ptr<Device> device;
        if (succeeded(m_direct3D->deviceCaps(adapter, DeviceType::Hal, m_caps))) {
            stage = kNoTrueColour;
            if (hasTrueColourMode()) {
                stage = kSmallTextures;
                if (m_caps.maxTextureWidth >= kTextureSide && m_caps.maxTextureHeight >= kTextureSide) {
                    stage = kPaletted;
                    m_direct3D->adapterDisplayMode(adapter, desktop);
                    if (desktop.format != Format::P8)
                        stage = kNoDevice;
                }
            }
        }
        if (stage == kNoDevice) {
            PresentParameters parameters;
            parameters.windowed = true;
            // The device is windowed, so its back buffer takes the format the desktop already has.
            parameters.backBufferFormat = desktop.format;
            parameters.swapEffect = SwapEffect::Discard;
            parameters.autoDepthStencilFormat = Format::D16;
            if (succeeded(m_direct3D->createDevice(adapter, DeviceType::Hal, nullptr, kSoftwareVertexProcessing,
                                                   parameters, device))
                && device) {
                stage = kNoRenderTarget;
                if (succeeded(m_direct3D->checkDeviceFormat(adapter, DeviceType::Hal, desktop.format,
                                                            kUsageRenderTarget, ResourceType::Texture,
                                                            Format::A8R8G8B8)))
                    stage = kPassed;
            }
        }
        // The failure reported is that of the adapter that got furthest. If one stops at
        // kSmallTextures (3) and another at kNoDevice (5), the code is 9.
        furthest = std::max(furthest, stage);
        if (stage == kPassed) {
            m_adapter = adapter;
            m_device = std::move(device);
        }
    }
    if (m_adapter < 0)
        return codeOfStage(furthest);
    applyDrawingStates(*m_device);
    if (!succeeded(m_device->clear(kClearTarget, 0, 1.0f, 0)))
        return 10;
    m_device->setVertexShaderNone();
    return 0;
}

int HardwareCheck::testTextures(bool usingBuffering)
{
    if (!m_device)
        return 1;
    Device& device = *m_device;
    platform::msvcSrand(static_cast<unsigned>(std::time(nullptr)));
    device.setTransform(TransformKind::World, kIdentity);
    device.setTransform(TransformKind::View, kIdentity);
    Matrix projection = kIdentity;
    // Scales 1024 units to the clip space width of 2. The depth terms map z = -2 to 0 and z = 10
    // to 1.
    projection[0] = 2.0f / kTextureSide;
    projection[5] = 2.0f / kTextureSide;
    projection[10] = 1.0f / 12.0f;
    projection[14] = 1.0f / 6.0f;
    device.setTransform(TransformKind::Projection, projection);

    std::shared_ptr<Texture> target, system, managed;
    std::shared_ptr<Surface> targetSurface, systemSurface;
    // Only drawing into textures needs a render target, so without buffering the checks are
    // limited to locking and to the system and managed textures.
    if (usingBuffering) {
        if (!attempt(m_system, [&] {
                return succeeded(device.createTexture(kTextureSide, kTextureSide, 0, kUsageRenderTarget,
                                                      Format::A8R8G8B8, Pool::Default, target))
                    && target;
            }))
            return 1;
        if (!succeeded(target->getSurfaceLevel(0, targetSurface)))
            return 2;
    }
    // The surface level is part of the attempt, so a failure to get it also leads to a new try.
    if (!attempt(m_system, [&] {
            return succeeded(device.createTexture(kTextureSide, kTextureSide, 0, 0, Format::A8R8G8B8,
                                                  Pool::SystemMemory, system))
                && system && succeeded(system->getSurfaceLevel(0, systemSurface));
        }))
        return 3;
    // Nothing is written while the texture is locked; only the success of the lock and unlock
    // calls counts.
    LockedRect locked;
    if (!succeeded(system->lockRect(0, locked, nullptr, 0)))
        return 5;
    if (!succeeded(system->unlockRect(0)))
        return 6;
    // updateTexture copies only the regions marked dirty, and null marks the whole texture.
    system->addDirtyRect(nullptr);
    if (usingBuffering && !succeeded(device.updateTexture(*system, *target)))
        return 7;
    if (!succeeded(device.createTexture(kTextureSide, kTextureSide, 0, 0, Format::A8R8G8B8, Pool::Managed, managed))
        || !managed)
        return 8;
    if (!succeeded(managed->lockRect(0, locked, nullptr, 0)))
        return 9;
    if (!succeeded(managed->unlockRect(0)))
        return 10;
    if (!usingBuffering)
        return 0;

    managed->addDirtyRect(nullptr);
    std::shared_ptr<VertexDeclaration> declaration;
    // Byte offsets follow ScreenVertex: four floats fill 0 to 15, the colour 16 to 19, the texture
    // coordinates start at 20. PositionT tells the device that the positions are already in screen
    // space.
    device.createVertexDeclaration({{0, 0, DeclType::Float4, DeclUsage::PositionT, 0},
                                    {0, 16, DeclType::Color, DeclUsage::Color, 0},
                                    {0, 20, DeclType::Float2, DeclUsage::TexCoord, 0}},
                                   declaration);
    device.setVertexDeclaration(declaration);
    device.setRenderTarget(0, targetSurface);
    std::shared_ptr<VertexBuffer> buffer;
    // The device was made with software vertex processing, and the buffer's usage has to match
    // that.
    device.createVertexBuffer(4 * sizeof(ScreenVertex), kUsageWriteOnly | kUsageSoftwareProcessing | kUsageDynamic,
                              Pool::Default, buffer);
    void* data = nullptr;
    if (buffer && succeeded(buffer->lock(0, 0, &data, kLockDiscard))) {
        // Direct3D 9 puts pixel centres at whole coordinates. Running from -0.5 to 1023.5 covers
        // the 1024 pixels exactly, with one texel on each.
        const float far = kTextureSide - 0.5f;
        // Strip order: top-left, top-right, bottom-left, bottom-right, which makes the two
        // triangles drawn below.
        const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xAAFFFFFFu, 0, 0},
                                      {far, -0.5f, 0, 1, 0xAAFFFFFFu, 1, 0},
                                      {-0.5f, far, 0, 1, 0xAAFFFFFFu, 0, 1},
                                      {far, far, 0, 1, 0xAAFFFFFFu, 1, 1}};
        std::copy_n(quad, 4, static_cast<ScreenVertex*>(data));
        buffer->unlock();
    }
    device.beginScene();
    device.setTexture(0, managed);
    device.setStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    device.drawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
    device.endScene();
    target->addDirtyRect(nullptr);
    // A render target in the default pool cannot be locked, so its pixels come back through a
    // system-memory surface of the same size and format. This result alone decides between 0 and
    // code 11.
    const bool copied = succeeded(device.getRenderTargetData(*targetSurface, *systemSurface));
    // The device lets go of what it drew with before the objects go.
    device.setTexture(0, nullptr);
    device.setStreamSource(0, nullptr, 0, 0);
    // The back buffer becomes the target again, so the device no longer refers to the test surface
    // when it is released.
    std::shared_ptr<Surface> backBuffer;
    device.getBackBuffer(backBuffer);
    device.setRenderTarget(0, backBuffer);
    return copied ? 0 : 11;
}

bool HardwareCheck::fail(const char* key, const char* letters, int code)
{
    // Key and code are stored before the properties are looked at, so callers can read them even
    // when no message is shown.
    m_errorKey = key;
    m_errorCode = letters;
    if (code >= 0)
        m_errorCode += std::to_string(code);
    if (!m_properties)
        return false;
    char body[1024];
    // Longer texts are cut to fit the buffer, with the terminator kept. The code comes last and is
    // the first part to be lost.
    std::snprintf(body, sizeof body, "%s\n\n%s %s", m_properties->getString(key).c_str(),
                  m_properties->getString("CTEXT_ERROR_HELP").c_str(), m_errorCode.c_str());
    showMessageBox(body, m_properties->getString("CTEXT_ERROR"));
    // The constant false lets run return the call directly.
    return false;
}

} // namespace Vantor
