/*
 * Collects OpenGL names from any thread under one mutex and deletes them in batches when the
 * renderer calls run. Each list is cleared under the same lock, so no name is deleted twice.
 */
#include "engine/media/opengl/GlDeletionQueue.h"

#include <GL/glew.h>
#include <mutex>

namespace Vantor {

void GlDeletionQueue::deleteTexture(std::uint32_t name)
{
    std::lock_guard lock(m_mutex);
    m_textures.push_back(name);
}

void GlDeletionQueue::deleteFramebuffer(std::uint32_t name)
{
    std::lock_guard lock(m_mutex);
    m_framebuffers.push_back(name);
}

void GlDeletionQueue::deleteBuffer(std::uint32_t name)
{
    std::lock_guard lock(m_mutex);
    m_buffers.push_back(name);
}

void GlDeletionQueue::run()
{
    std::lock_guard lock(m_mutex);
    // Frame buffers go before textures, so a queued texture is no longer attached to a queued
    // frame buffer when it is deleted.
    if (!m_framebuffers.empty()) {
        glDeleteFramebuffers(static_cast<GLsizei>(m_framebuffers.size()), m_framebuffers.data());
        m_framebuffers.clear();
    }
    if (!m_textures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
        m_textures.clear();
    }
    if (!m_buffers.empty()) {
        glDeleteBuffers(static_cast<GLsizei>(m_buffers.size()), m_buffers.data());
        m_buffers.clear();
    }
}

} // namespace Vantor
