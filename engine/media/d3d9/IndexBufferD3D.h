#pragma once
#include "engine/media/VertexBuffer.h"
#include "platform/d3d9/Device.h"

#include <memory>

namespace Vantor {

// The shared 16-bit index buffer in the device: dynamic and write-only.
class IndexBufferD3D : public IndexBuffer {
public:
    IndexBufferD3D(std::uint32_t capacity, platform::d3d9::Device& device);
    void releaseDeviceBuffer() override;
    const std::shared_ptr<platform::d3d9::IndexBuffer>& deviceBuffer() const { return m_buffer; }

protected:
    bool doLock(bool discard) override;
    bool doUnlock() override;
    std::uint16_t* lockedData() override { return m_data; }

private:
    std::shared_ptr<platform::d3d9::IndexBuffer> m_buffer;
    std::uint16_t* m_data = nullptr;
};

} // namespace Vantor
