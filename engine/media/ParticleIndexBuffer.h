#pragma once
#include "platform/particlekit/PyroGraphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor {

// The particle kit's index buffer: plain memory of 16-bit indices. The
// device makes its own indices, so it never reads these.
class ParticleIndexBuffer : public PyroParticles::PyroGraphics::IIndexBuffer {
public:
    explicit ParticleIndexBuffer(int indexCount) : m_indices(static_cast<std::size_t>(indexCount)) {}

    int invalidate() override { return 0; }
    int restore() override { return 0; }
    int lock() override { return 1; }
    int unlock() override { return 1; }
    void* data() override { return m_indices.data(); }

private:
    std::vector<std::uint16_t> m_indices;
};

} // namespace Vantor
