#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vantor {

class GlDeletionQueue;

// A buffer object of fixed size that a frame's vertices or indices are
// streamed through: each batch copies its own range in just before it is
// drawn, at the same offset it has in system memory, so the indices written
// there address the right vertices.
class GlStreamBuffer {
public:
    // target: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER. Needs a current context.
    GlStreamBuffer(unsigned target, std::size_t bytes, std::weak_ptr<GlDeletionQueue> deletions);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Binds the buffer and copies bytes of data in at offset; a range
    // reaching past the end is not copied.
    void upload(std::size_t offset, std::size_t bytes, const void* data);

private:
    unsigned m_target;
    std::size_t m_bytes;
    std::uint32_t m_name = 0;
    std::weak_ptr<GlDeletionQueue> m_deletions;
};

} // namespace Vantor
