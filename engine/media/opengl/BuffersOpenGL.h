#pragma once
#include "engine/media/VertexBuffer.h"

#include <vector>

namespace Vantor {

// The shared vertex buffer in system memory; the renderer reads it
// directly when it draws, after the drawing context has unlocked it.
class VertexBufferOpenGL : public VertexBuffer {
public:
    explicit VertexBufferOpenGL(std::uint32_t capacity) : VertexBuffer(capacity), m_memory(capacity) {}
    const Vertex* memory() const { return m_memory.data(); }

protected:
    bool doLock(bool) override { return true; }
    bool doUnlock() override { return true; }
    Vertex* lockedData() override { return m_memory.data(); }

private:
    std::vector<Vertex> m_memory;
};

// The shared 16-bit index buffer in system memory.
class IndexBufferOpenGL : public IndexBuffer {
public:
    explicit IndexBufferOpenGL(std::uint32_t capacity) : IndexBuffer(capacity), m_memory(capacity) {}
    const std::uint16_t* memory() const { return m_memory.data(); }

protected:
    bool doLock(bool) override { return true; }
    bool doUnlock() override { return true; }
    std::uint16_t* lockedData() override { return m_memory.data(); }

private:
    std::vector<std::uint16_t> m_memory;
};

} // namespace Vantor
