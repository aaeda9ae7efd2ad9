#include "platform/d3d9/GlDevice.h"

#include "platform/gl/GlContext.h"
#include "platform/window/Cursor.h"
#include "platform/window/PictureFit.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <utility>

namespace platform::d3d9 {

namespace {

void glClearColour(std::uint32_t argb)
{
    glClearColor(static_cast<float>((argb >> 16) & 0xFFu) / 255.0f, static_cast<float>((argb >> 8) & 0xFFu) / 255.0f,
                 static_cast<float>(argb & 0xFFu) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

// The window pixels whose colour a present of the picture changes, where
// only the picture pixels in changed changed: the area the picture shows
// them in, widened by what the linear filter of a scaled picture reads
// around each window pixel (up to one picture pixel on each side of its
// place), within the window. Empty when nothing changed.
platform::Rect changedWindowPart(const Rect& changed, const PictureFit& fit, int width, int height)
{
    const int left = std::max(changed.left, 0), top = std::max(changed.top, 0);
    const int right = std::min(changed.right, fit.pictureWidth), bottom = std::min(changed.bottom, fit.pictureHeight);
    if (right <= left || bottom <= top)
        return {};
    const platform::Rect& to = fit.picture;
    // Half a picture pixel in window pixels, rounded up, and never below two.
    const int margin = std::max({2, (to.width + 2 * fit.pictureWidth - 1) / (2 * fit.pictureWidth),
                                 (to.height + 2 * fit.pictureHeight - 1) / (2 * fit.pictureHeight)});
    const int x0 = std::max(0, to.x + left * to.width / fit.pictureWidth - margin);
    const int y0 = std::max(0, to.y + top * to.height / fit.pictureHeight - margin);
    const int x1 = std::min(width, to.x + (right * to.width + fit.pictureWidth - 1) / fit.pictureWidth + margin);
    const int y1 = std::min(height, to.y + (bottom * to.height + fit.pictureHeight - 1) / fit.pictureHeight + margin);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A change this small is shown by itself; a larger one costs nearly what
// the whole picture does.
bool smallChange(const Rect& changed, int width, int height)
{
    const long long changedWidth = std::clamp(changed.right, 0, width) - std::clamp(changed.left, 0, width);
    const long long changedHeight = std::clamp(changed.bottom, 0, height) - std::clamp(changed.top, 0, height);
    return std::max(changedWidth, 0LL) * std::max(changedHeight, 0LL) * 2 < static_cast<long long>(width) * height;
}

} // namespace

GlDevice::GlDevice(std::shared_ptr<VideoSystem> video, Window* window, std::unique_ptr<Window> ownWindow,
                   std::unique_ptr<GlContext> context, const Caps& caps, const PresentParameters& parameters)
    : m_video(std::move(video)), m_windowId(window->id()), m_ownWindow(std::move(ownWindow)),
      m_context(std::move(context)), m_core(std::make_shared<GlDeviceCore>(m_windowId, m_context->sdlContext())),
      m_caps(caps)
{
    applyParameters(parameters);
    setDefaultStates();
}

GlDevice::~GlDevice()
{
    if (m_cursorShown)
        platform::showCursor(nullptr);
    m_cursor.reset();
    if (m_core->makeCurrent())
        m_core->runDeletions();
    // Objects that outlive the device leave their names to the context,
    // which takes them along.
    m_core->detach();
}

void GlDevice::loseDevice(bool resettable)
{
    m_loss = resettable ? Loss::NotReset : Loss::Lost;
    m_core->lost = true;
    m_backBufferKept = false;
}

void GlDevice::allowReset()
{
    if (m_loss == Loss::Lost)
        m_loss = Loss::NotReset;
}

int GlDevice::testCooperativeLevel()
{
    switch (m_loss) {
    case Loss::Lost: return kDeviceLost;
    case Loss::NotReset: return kDeviceNotReset;
    default: return kOk;
    }
}

Window* GlDevice::window() const { return Window::fromId(m_windowId); }

void GlDevice::applyParameters(const PresentParameters& parameters)
{
    m_parameters = parameters;
    m_backBufferKept = false;
    m_windowKept = false;
    const Window* target = window();
    const Rect client{0, 0, target ? target->clientRect().width : 0, target ? target->clientRect().height : 0};
    const int width = std::max(1, parameters.backBufferWidth > 0 ? parameters.backBufferWidth : client.right);
    const int height = std::max(1, parameters.backBufferHeight > 0 ? parameters.backBufferHeight : client.bottom);
    const Format format =
        parameters.backBufferFormat == Format::Unknown ? Format::X8R8G8B8 : parameters.backBufferFormat;
    m_backBuffer = std::make_shared<GlSurface>(GlTexture::backBuffer(m_core, width, height, format));
    m_target = m_backBuffer;
    if (m_core->makeCurrent())
        m_context->setVsync(parameters.presentationInterval != PresentInterval::Immediate);
}

int GlDevice::reset(const PresentParameters& parameters)
{
    if (m_loss == Loss::Lost)
        return kDeviceLost;
    // The device lets go of what it holds; whatever the program still
    // holds of the default pool keeps the reset from happening.
    m_target = m_backBuffer;
    m_texture.reset();
    m_stream.reset();
    m_indices.reset();
    if (m_core->defaultPoolObjects > 0 || m_backBuffer.use_count() > 2)
        return kInvalidCall;
    // The program made its window again (full screen and back): draw into the new one.
    if (parameters.deviceWindow && !m_ownWindow) {
        m_windowId = parameters.deviceWindow->id();
        m_core->setWindow(m_windowId);
    }
    applyParameters(parameters);
    setDefaultStates();
    m_loss = Loss::None;
    m_core->lost = false;
    return kOk;
}

int GlDevice::beginScene()
{
    if (m_inScene || !m_core->makeCurrent())
        return kInvalidCall;
    m_core->runDeletions();
    m_inScene = true;
    return kOk;
}

int GlDevice::endScene()
{
    if (!m_inScene)
        return kInvalidCall;
    m_inScene = false;
    return kOk;
}

int GlDevice::present(const Rect* changed)
{
    if (m_loss != Loss::None)
        return kDeviceLost;
    if (!m_core->makeCurrent())
        return kInvalidCall;
    const bool dropped = std::exchange(m_backBufferDropped, false);
    m_backBufferKept = false;
    bool windowKept = std::exchange(m_windowKept, false);
    if (m_unseen) {
        ++m_presents;
        m_core->releaseOffOwnThread();
        return kOk;
    }
    platform::discardPixels(false);
    // The back buffer is a picture of its own, shown top row first in the
    // window's drawing area: filling it, or fitted between black bars where
    // the window covers a desktop of another shape.
    const GLuint framebuffer = m_backBuffer->texture()->framebuffer();
    Window* target = window();
    if (!target)
        return kInvalidCall;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(target->sdlWindow(), &width, &height);
    if (width != m_presentedWidth || height != m_presentedHeight) {
        // The driver takes a window's new size at the end of a frame: one
        // ends first, so that the picture lands where the window now is.
        m_context->swapBuffers(*target);
        m_presentedWidth = width;
        m_presentedHeight = height;
        windowKept = false;
    }
    const int sourceWidth = m_backBuffer->width(), sourceHeight = m_backBuffer->height();
    const PictureFit fit = fitPicture(sourceWidth, sourceHeight, width, height);
    // A copy waits for no refresh: a program that asked to wait swaps.
    const bool copying = m_context->canShowPart() && m_parameters.presentationInterval == PresentInterval::Immediate;
    const platform::Rect whole{0, 0, width, height};
    const bool partly = copying && windowKept && changed && smallChange(*changed, sourceWidth, sourceHeight);
    const platform::Rect part = partly ? changedWindowPart(*changed, fit, width, height) : whole;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (partly) {
        // The same blit as a whole present, its writes held to the part:
        // every pixel it writes is the one a whole present writes, and the
        // rest, bars too, is still in the window's back buffer.
        glEnable(GL_SCISSOR_TEST);
        glScissor(part.x, height - part.y - part.height, part.width, part.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
        if (!fit.isWhole()) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // OpenGL counts the window's rows from the bottom.
    const platform::Rect& to = fit.picture;
    if (part.width > 0 && part.height > 0)
        glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, to.x, height - to.y, to.x + to.width,
                          height - to.y - to.height, GL_COLOR_BUFFER_BIT, fit.isWhole() ? GL_NEAREST : GL_LINEAR);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_blendDirty = true;
    if (partly && (part.width <= 0 || part.height <= 0))
        m_windowKept = true; // nothing changed: nothing to show
    else if (copying && m_context->showPart(*target, part))
        m_windowKept = true;
    else
        m_context->swapBuffers(*target);
    m_pacer.swapped();
    ++m_presents;
    m_backBufferKept = m_parameters.swapEffect == SwapEffect::Copy && !dropped;
    m_core->releaseOffOwnThread();
    return kOk;
}

bool GlDevice::bindTarget(int& width, int& height)
{
    auto* surface = static_cast<GlSurface*>(m_target.get());
    width = surface->width();
    height = surface->height();
    const GLuint framebuffer = surface->texture()->framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const bool dropping = m_unseen && m_target == m_backBuffer;
    m_backBufferDropped = m_backBufferDropped || dropping;
    platform::discardPixels(dropping);
    return framebuffer != 0;
}

int GlDevice::clear(unsigned flags, std::uint32_t argb, float depth, std::uint32_t stencil)
{
    if (!m_core->makeCurrent())
        return kInvalidCall;
    int width = 0, height = 0;
    if (!bindTarget(width, height))
        return kFail;
    glViewport(0, 0, width, height);
    applyBlending();
    GLbitfield mask = 0;
    if (flags & kClearTarget) {
        glClearColour(argb);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearZBuffer) {
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kClearStencil) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    return kOk;
}

int GlDevice::colorFill(Surface& surface, const Rect* area, std::uint32_t argb)
{
    auto& target = static_cast<GlSurface&>(surface);
    Rect fill = area ? *area : Rect{0, 0, target.width(), target.height()};
    fill.left = std::max(fill.left, 0);
    fill.top = std::max(fill.top, 0);
    fill.right = std::min(fill.right, target.width());
    fill.bottom = std::min(fill.bottom, target.height());
    if (fill.left >= fill.right || fill.top >= fill.bottom)
        return area ? kInvalidCall : kOk;
    if (std::uint32_t* pixels = target.memory()) {
        for (int y = fill.top; y < fill.bottom; ++y)
            std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * target.width() + fill.left, fill.right - fill.left,
                        argb);
        return kOk;
    }
    if (!m_core->makeCurrent())
        return kInvalidCall;
    glBindFramebuffer(GL_FRAMEBUFFER, target.texture()->framebuffer());
    platform::discardPixels(false);
    glEnable(GL_SCISSOR_TEST);
    glScissor(fill.left, fill.top, fill.right - fill.left, fill.bottom - fill.top);
    glClearColour(argb);
    glClear(GL_COLOR_BUFFER_BIT);
    m_blendDirty = true;
    return kOk;
}

int GlDevice::getRenderTarget(int index, std::shared_ptr<Surface>& surface)
{
    if (index != 0)
        return kInvalidCall;
    surface = m_target;
    return kOk;
}

int GlDevice::setRenderTarget(int index, const std::shared_ptr<Surface>& surface)
{
    auto* target = dynamic_cast<GlSurface*>(surface.get());
    if (index != 0 || !target || target->kind() == GlSurface::Kind::Plain
        || (target->kind() == GlSurface::Kind::TextureLevel && !target->texture()->isRenderTarget()))
        return kInvalidCall;
    m_target = surface;
    m_blendDirty = true;
    return kOk;
}

int GlDevice::getBackBuffer(std::shared_ptr<Surface>& surface)
{
    surface = m_backBuffer;
    return kOk;
}

int GlDevice::setCursorProperties(int hotX, int hotY, Surface& picture)
{
    auto& surface = static_cast<GlSurface&>(picture);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.width())
                                      * static_cast<std::size_t>(surface.height()));
    if (const std::uint32_t* memory = surface.memory()) {
        std::copy_n(memory, pixels.size(), pixels.data());
    } else if (surface.kind() == GlSurface::Kind::TextureLevel && m_core->makeCurrent()) {
        surface.texture()->readInto(pixels.data(), surface.width(), surface.height(), surface.pitch());
    } else {
        return kInvalidCall;
    }
    hotX = std::clamp(hotX, 0, surface.width() - 1);
    hotY = std::clamp(hotY, 0, surface.height() - 1);
    std::unique_ptr<Cursor> cursor = Cursor::fromArgb(pixels.data(), surface.width(), surface.height(), hotX, hotY);
    if (!cursor)
        return kInvalidCall;
    m_cursor = std::move(cursor);
    if (m_cursorShown)
        platform::showCursor(m_cursor.get());
    return kOk;
}

bool GlDevice::showCursor(bool show)
{
    const bool was = m_cursorShown;
    m_cursorShown = show && m_cursor;
    if (m_cursorShown)
        platform::showCursor(m_cursor.get());
    return was;
}

} // namespace platform::d3d9
