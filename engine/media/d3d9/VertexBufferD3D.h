#pragma once
#include "engine/media/VertexBuffer.h"
#include "platform/d3d9/Resources.h"

#include <memory>

namespace Vantor {

class RendererD3D;

// The shared vertex buffer in the device: dynamic and write-only. A lock
// while the device is lost fails without asking the device.
class VertexBufferD3D : public VertexBuffer {
public:
    VertexBufferD3D(std::uint32_t capacity, std::weak_ptr<RendererD3D> renderer);
    void releaseDeviceBuffer() override;
    const std::shared_ptr<platform::d3d9::VertexBuffer>& deviceBuffer() const { return m_buffer; }

protected:
    bool doLock(bool keep) override;
    bool doUnlock() override;
    Vertex* lockedData() override { return m_data; }

private:
    std::weak_ptr<RendererD3D> m_renderer;
    std::shared_ptr<platform::d3d9::VertexBuffer> m_buffer;
    Vertex* m_data = nullptr;
};

} // namespace Vantor
