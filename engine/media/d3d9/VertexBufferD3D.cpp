/*
 * Keeps one vertex buffer on the device and hands out its mapped address between a lock and an
 * unlock. The constructor is the sole place that creates the device buffer, so after
 * releaseDeviceBuffer a lock fails for the rest of this object's life.
 */
#include "engine/media/d3d9/VertexBufferD3D.h"

#include "engine/media/d3d9/RendererD3D.h"

namespace Vantor {

using namespace platform::d3d9;

VertexBufferD3D::VertexBufferD3D(std::uint32_t capacity, std::weak_ptr<RendererD3D> renderer)
    : VertexBuffer(capacity), m_renderer(std::move(renderer))
{
    std::shared_ptr<RendererD3D> owner = m_renderer.lock();
    if (!owner || !owner->device())
        return;
    unsigned usage = kUsageWriteOnly | kUsageDynamic;
    if (!owner->device()->caps().hardwareTransformAndLight)
        usage |= kUsageSoftwareProcessing;
    // A failed creation leaves no buffer; every lock then fails.
    owner->device()->createVertexBuffer(sizeInBytes(), usage, Pool::Default, m_buffer);
}

void VertexBufferD3D::releaseDeviceBuffer()
{
    m_data = nullptr;
    m_buffer.reset();
}

bool VertexBufferD3D::doLock(bool keep)
{
    std::shared_ptr<RendererD3D> renderer = m_renderer.lock();
    if (!renderer || renderer->checkDeviceLost() || !m_buffer)
        return false;
    void* data = nullptr;
    // Discard gives memory with undefined contents, so earlier vertices must be written again;
    // no-overwrite is a promise to leave alone the vertices that pending draws still read.
    if (!succeeded(m_buffer->lock(0, 0, &data, keep ? kLockNoOverwrite : kLockDiscard)))
        return false;
    m_data = static_cast<Vertex*>(data);
    return true;
}

bool VertexBufferD3D::doUnlock()
{
    m_data = nullptr;
    return m_buffer && succeeded(m_buffer->unlock());
}

} // namespace Vantor
