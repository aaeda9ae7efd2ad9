/*
 * Answers questions about displays and the GL driver in Direct3D terms and makes devices.
 * loadLibrary starts the video system, probes the driver once through a hidden window and keeps
 * the findings in a library object. That object hands them to each GlDirect3D it creates, and the
 * caps and identifier queries then answer from them without touching GL. Display modes are asked
 * of the platform at each call. The video system is shared along the whole chain down to the
 * device, so it stays up while one of them lives.
 */
#include "platform/d3d9/GlDirect3D.h"

#include "platform/d3d9/GlDevice.h"
#include "platform/gl/GlContext.h"
#include "platform/system/DebugLog.h"
#include "platform/window/Display.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"

#include <GL/glew.h>
#include <SDL.h>

namespace platform::d3d9 {

namespace {

Format formatOf(const platform::DisplayMode& mode)
{
    // Palette formats are caught before the bit count is looked at, so one with fewer than 8 bits
    // is still reported as P8.
    if (SDL_ISPIXELFORMAT_INDEXED(mode.format))
        return Format::P8;
    switch (mode.bitsPerPixel) {
    case 32: return Format::X8R8G8B8;
    case 24: return Format::R8G8B8;
    case 16: return Format::R5G6B5;
    case 8: return Format::P8;
    default: return Format::Unknown;
    }
}

DisplayMode modeOf(const platform::DisplayMode& mode)
{
    return DisplayMode{mode.width, mode.height, mode.refreshRate, formatOf(mode)};
}

// GL needs a window before it can have a context, so this one is never shown and its size hardly
// matters.
std::unique_ptr<Window> hiddenWindow(const char* title)
{
    WindowOptions options;
    options.title = title;
    options.width = 64;
    options.height = 64;
    options.visible = false;
    options.content = WindowContent::OpenGl;
    return Window::create(options);
}

std::string glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on failure, and building a string from null is undefined.
    return text ? text : "";
}

// Fills in what the driver can do, using a context that lives only until this function returns. An
// error text can mean two things: no context at all, or a driver that works but lacks a needed
// feature and has complete set to false.
GlDriver probeDriver(Window& window, std::string& error)
{
    GlDriver driver;
    std::unique_ptr<GlContext> context = GlContext::create(window, &error);
    if (!context)
        return driver;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    driver.caps.maxTextureWidth = driver.caps.maxTextureHeight = limit;
    // The driver does the vertex work, in the graphics chip or in a
    // software rasteriser: this layer does not tell them apart.
    driver.caps.hardwareTransformAndLight = true;
    // The GLEW flags are meaningful only after a context has been made, so these tests must follow
    // its creation.
    driver.caps.powerOfTwoTextures = !GLEW_VERSION_2_0 && !GLEW_ARB_texture_non_power_of_two;
    driver.caps.squareOnlyTextures = false;
    driver.caps.separateAlphaBlend =
        GLEW_VERSION_2_0 || (GLEW_EXT_blend_equation_separate && GLEW_EXT_blend_func_separate);
    driver.caps.scissorTest = true;
    driver.caps.alphaCompareGreaterEqual = true;
    driver.caps.alphaFullScreenFlipOrDiscard = true;
    driver.identifier.driver = glString(GL_VENDOR);
    driver.identifier.description = glString(GL_RENDERER) + " (OpenGL " + glString(GL_VERSION) + ")";
    // Each feature counts if it is in the core version or offered as an extension: a 2.1 driver
    // with all three extensions passes.
    driver.complete = (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object)
        && (GLEW_VERSION_3_0 || GLEW_ARB_map_buffer_range) && (GLEW_VERSION_3_2 || GLEW_ARB_vertex_array_bgra)
        && GLEW_VERSION_1_5;
    if (!driver.complete)
        error = "the OpenGL driver lacks frame buffers, buffer mapping or BGRA vertex colours";
    return driver;
}

class GlLibrary : public Library {
public:
    GlLibrary(std::shared_ptr<VideoSystem> video, GlDriver driver) : m_video(std::move(video)), m_driver(driver) {}

    std::unique_ptr<Direct3D> create(int sdkVersion) override
    {
        // A caller built for another interface version gets null.
        if (sdkVersion != kSdkVersion)
            return nullptr;
        return std::make_unique<GlDirect3D>(m_video, m_driver);
    }

private:
    std::shared_ptr<VideoSystem> m_video;
    GlDriver m_driver;
};

} // namespace

std::unique_ptr<Library> loadLibrary()
{
    // The video system comes first because the probe window depends on it.
    auto video = std::make_shared<VideoSystem>();
    if (!video->ok()) {
        debugLog("Direct3D layer: no display");
        return nullptr;
    }
    std::unique_ptr<Window> window = hiddenWindow("Direct3D probe");
    if (!window) {
        debugLog("Direct3D layer: no OpenGL window can be made");
        return nullptr;
    }
    std::string error;
    GlDriver driver = probeDriver(*window, error);
    // A zero texture size means the probe got no context, so loading fails. An incomplete driver
    // is only logged: the library still loads and display queries work, but deviceCaps and
    // createDevice answer kNotAvailable.
    if (driver.caps.maxTextureWidth == 0) {
        debugLog("Direct3D layer: no OpenGL driver: " + error);
        return nullptr;
    }
    if (!error.empty())
        debugLog("Direct3D layer: " + error);
    return std::make_unique<GlLibrary>(std::move(video), driver);
}

GlDirect3D::GlDirect3D(std::shared_ptr<VideoSystem> video, GlDriver driver)
    : m_video(std::move(video)), m_driver(std::move(driver))
{
}

bool GlDirect3D::validAdapter(int adapter) { return adapter >= 0 && adapter < adapterCount(); }

// A negative count is taken as no displays, which makes validAdapter refuse all indices.
int GlDirect3D::adapterCount() { return std::max(0, platform::displayCount()); }

// Adapters and monitors share one numbering; -1 stands for none.
int GlDirect3D::adapterMonitor(int adapter) { return validAdapter(adapter) ? adapter : -1; }

int GlDirect3D::adapterDisplayMode(int adapter, DisplayMode& mode)
{
    if (!validAdapter(adapter))
        return kInvalidCall;
    const platform::DisplayMode desktop = platform::desktopMode(adapter);
    // A desktop without a size counts as unknown, and the caller's mode is left untouched.
    if (desktop.width <= 0 || desktop.height <= 0)
        return kNotAvailable;
    mode = modeOf(desktop);
    return kOk;
}

int GlDirect3D::adapterIdentifier(int adapter, AdapterIdentifier& identifier)
{
    if (!validAdapter(adapter))
        return kInvalidCall;
    identifier = m_driver.identifier;
    return kOk;
}

int GlDirect3D::deviceCaps(int adapter, DeviceType type, Caps& caps)
{
    if (!validAdapter(adapter) || type != DeviceType::Hal)
        return kInvalidCall;
    if (!m_driver.complete)
        return kNotAvailable;
    caps = m_driver.caps;
    return kOk;
}

int GlDirect3D::adapterModeCount(int adapter, Format format)
{
    if (!validAdapter(adapter))
        return 0;
    int count = 0;
    // Uses the same format test as enumAdapterModes, so the valid indices there run from 0 to this
    // count less one.
    for (const platform::DisplayMode& mode : platform::displayModes(adapter))
        count += formatOf(mode) == format ? 1 : 0;
    return count;
}

int GlDirect3D::enumAdapterModes(int adapter, Format format, int index, DisplayMode& mode)
{
    if (!validAdapter(adapter) || index < 0)
        return kInvalidCall;
    for (const platform::DisplayMode& candidate : platform::displayModes(adapter)) {
        if (formatOf(candidate) != format)
            continue;
        // The index counts matching modes only. With formats X8R8G8B8, R5G6B5, X8R8G8B8 and index
        // 1, the first match lowers it to 0, the second mode is skipped and the third is returned.
        if (index-- == 0) {
            mode = modeOf(candidate);
            return kOk;
        }
    }
    return kInvalidCall;
}

int GlDirect3D::checkDeviceFormat(int adapter, DeviceType type, Format, unsigned usage, ResourceType resource,
                                  Format format)
{
    if (!validAdapter(adapter) || type != DeviceType::Hal || !m_driver.complete)
        return kInvalidCall;
    // Depth formats are settled before the resource type is looked at; further down they would be
    // refused as not being colour formats.
    if (usage & kUsageDepthStencil)
        return format == Format::D24S8 || format == Format::D16 ? kOk : kNotAvailable;
    if (resource != ResourceType::Texture && resource != ResourceType::Surface)
        return kNotAvailable;
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8 ? kOk : kNotAvailable;
}

int GlDirect3D::createDevice(int adapter, DeviceType type, Window* focusWindow, unsigned,
                             const PresentParameters& parameters, std::unique_ptr<Device>& device)
{
    device.reset();
    if (!validAdapter(adapter) || type != DeviceType::Hal)
        return kInvalidCall;
    if (!m_driver.complete)
        return kNotAvailable;
    // The device's own window wins over the focus window. If neither is given, a hidden one is
    // made.
    Window* window = parameters.deviceWindow ? parameters.deviceWindow : focusWindow;
    std::unique_ptr<Window> own;
    if (!window) {
        own = hiddenWindow("Direct3D device");
        window = own.get();
    }
    if (!window)
        return kNotAvailable;
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::create(*window, &error);
    if (!context)
        return kNotAvailable;
    // A window made here passes to the device and lives with it, while a caller's window is only
    // pointed to. Moving the owning pointer does not move the window itself, so the raw pointer
    // stays valid.
    device = std::make_unique<GlDevice>(m_video, window, std::move(own), std::move(context), m_driver.caps, parameters);
    return kOk;
}

} // namespace platform::d3d9
