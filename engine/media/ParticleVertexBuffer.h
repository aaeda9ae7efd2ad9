#pragma once
#include "platform/particlekit/PyroGraphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor {

// The particle kit's vertex buffer: plain memory of count x stride bytes
// that the kit fills and the particle device reads back. It knows its count
// and stride, so the device reads no further than it holds.
class ParticleVertexBuffer : public PyroParticles::PyroGraphics::IVertexBuffer {
public:
    ParticleVertexBuffer(int vertexCount, int stride)
        : m_bytes(static_cast<std::size_t>(vertexCount) * static_cast<std::size_t>(stride)), m_vertexCount(vertexCount),
          m_stride(stride)
    {
    }

    int invalidate() override { return 0; }
    int restore() override { return 0; }
    int lock() override { return 1; }
    int unlock() override { return 1; }
    void* data() override { return m_bytes.data(); }

    int vertexCount() const { return m_vertexCount; }
    int stride() const { return m_stride; }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_vertexCount;
    int m_stride;
};

} // namespace Vantor
