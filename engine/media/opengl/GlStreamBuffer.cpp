#include "engine/media/opengl/GlStreamBuffer.h"

#include "engine/media/opengl/GlDeletionQueue.h"

#include <GL/glew.h>

namespace Vantor {

GlStreamBuffer::GlStreamBuffer(unsigned target, std::size_t bytes, std::weak_ptr<GlDeletionQueue> deletions)
    : m_target(target), m_bytes(bytes), m_deletions(std::move(deletions))
{
    glGenBuffers(1, &m_name);
    glBindBuffer(m_target, m_name);
    // Storage for the whole buffer once; frames only copy into it, so the
    // driver never allocates while drawing.
    glBufferData(m_target, static_cast<GLsizeiptr>(m_bytes), nullptr, GL_STREAM_DRAW);
    glBindBuffer(m_target, 0);
}

GlStreamBuffer::~GlStreamBuffer()
{
    if (auto deletions = m_deletions.lock())
        deletions->deleteBuffer(m_name);
}

void GlStreamBuffer::upload(std::size_t offset, std::size_t bytes, const void* data)
{
    glBindBuffer(m_target, m_name);
    if (bytes > 0 && offset <= m_bytes && bytes <= m_bytes - offset)
        glBufferSubData(m_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

} // namespace Vantor
