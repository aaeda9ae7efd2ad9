/*
 * Keeps 16-bit indices in a dynamic device buffer, which the CPU can write to between a successful
 * lock and its unlock.
 */
#include "engine/media/d3d9/IndexBufferD3D.h"

namespace Vantor {

using namespace platform::d3d9;

IndexBufferD3D::IndexBufferD3D(std::uint32_t capacity, Device& device) : IndexBuffer(capacity)
{
    // A failed creation leaves no buffer; every lock then fails.
    device.createIndexBuffer(sizeInBytes(), kUsageWriteOnly | kUsageDynamic, Format::Index16, Pool::Default, m_buffer);
}

void IndexBufferD3D::releaseDeviceBuffer()
{
    m_data = nullptr;
    m_buffer.reset();
}

bool IndexBufferD3D::doLock(bool discard)
{
    // Discard hands out fresh memory while the GPU reads the old; no-overwrite promises to leave
    // indices already in use untouched.
    void* data = nullptr;
    if (!m_buffer || !succeeded(m_buffer->lock(0, 0, &data, discard ? kLockDiscard : kLockNoOverwrite)))
        return false;
    m_data = static_cast<std::uint16_t*>(data);
    return true;
}

bool IndexBufferD3D::doUnlock()
{
    if (!m_buffer || !succeeded(m_buffer->unlock()))
        return false;
    m_data = nullptr;
    return true;
}

} // namespace Vantor
