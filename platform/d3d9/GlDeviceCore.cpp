/*
 * Keeps track of which thread holds a device's GL context and puts off deleting GL names until a
 * thread that has the context asks for it. The delete methods only queue a name, whichever thread
 * calls them, and runDeletions hands the queued names to GL. One mutex guards the window id, the
 * context pointer and the queues. Once detach has cleared the context, makeCurrent fails and new
 * names are dropped instead of queued.
 */
#include "platform/d3d9/GlDeviceCore.h"

#include <GL/glew.h>
#include <SDL.h>

namespace platform::d3d9 {

bool GlDeviceCore::makeCurrent()
{
    std::lock_guard lock(m_mutex);
    SDL_Window* window = m_context ? SDL_GetWindowFromID(m_windowId) : nullptr;
    if (!window)
        return false;
    // Skips the switch when this thread already has the right pair; a window made again under a
    // new id still goes through it.
    if (SDL_GL_GetCurrentContext() == m_context && SDL_GL_GetCurrentWindow() == window)
        return true;
    return SDL_GL_MakeCurrent(window, m_context) == 0;
}

bool GlDeviceCore::currentHere()
{
    std::lock_guard lock(m_mutex);
    return m_context && SDL_GL_GetCurrentContext() == m_context;
}

void GlDeviceCore::releaseOffOwnThread()
{
    std::lock_guard lock(m_mutex);
    if (std::this_thread::get_id() == m_ownThread || !m_context || SDL_GL_GetCurrentContext() != m_context)
        return;
    // A null context means release. The window passed is the one current here, so the stored id
    // need not match it.
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void GlDeviceCore::setWindow(std::uint32_t windowId)
{
    std::lock_guard lock(m_mutex);
    m_windowId = windowId;
}

void GlDeviceCore::detach()
{
    std::lock_guard lock(m_mutex);
    m_context = nullptr;
    m_textures.clear();
    m_framebuffers.clear();
    m_buffers.clear();
    m_renderbuffers.clear();
}

void GlDeviceCore::deleteTexture(std::uint32_t name)
{
    std::lock_guard lock(m_mutex);
    if (m_context)
        m_textures.push_back(name);
}

void GlDeviceCore::deleteFramebuffer(std::uint32_t name)
{
    std::lock_guard lock(m_mutex);
    if (m_context)
        m_framebuffers.push_back(name);
}

void GlDeviceCore::deleteBuffer(std::uint32_t name)
{
    std::lock_guard lock(m_mutex);
    if (m_context)
        m_buffers.push_back(name);
}

void GlDeviceCore::deleteRenderbuffer(std::uint32_t name)
{
    std::lock_guard lock(m_mutex);
    if (m_context)
        m_renderbuffers.push_back(name);
}

void GlDeviceCore::runDeletions()
{
    std::vector<std::uint32_t> textures, framebuffers, buffers, renderbuffers;
    {
        // Swapping under the lock empties the queues in one step and lets other threads go on
        // queueing during the GL calls below.
        std::lock_guard lock(m_mutex);
        textures.swap(m_textures);
        framebuffers.swap(m_framebuffers);
        buffers.swap(m_buffers);
        renderbuffers.swap(m_renderbuffers);
    }
    if (!framebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    if (!renderbuffers.empty())
        glDeleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
    if (!textures.empty())
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    if (!buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
}

} // namespace platform::d3d9
