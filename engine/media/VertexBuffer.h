#pragma once
#include "engine/media/Lockable.h"
#include "engine/media/Vertex.h"

#include <cstdint>

namespace Vantor {

// The vertex buffer every drawing context shares. A discarding lock starts
// the write cursor afresh; a keeping lock continues after what is there.
class VertexBuffer : public Lockable {
public:
    static constexpr int kStride = sizeof(Vertex);

    explicit VertexBuffer(std::uint32_t capacity) : m_capacity(capacity) {}

    bool lock(bool discard);
    using Lockable::unlock;
    // Vertex 0 while locked, else null.
    Vertex* data();
    virtual void releaseDeviceBuffer() {}

    std::uint32_t capacity() const { return m_capacity; }
    int sizeInBytes() const { return static_cast<int>(m_capacity) * kStride; }
    std::uint32_t used() const { return m_used; }
    void advance(std::uint32_t count) { m_used += count; }

protected:
    // The memory of vertex 0; asked only while locked.
    virtual Vertex* lockedData() = 0;

private:
    std::uint32_t m_capacity;
    std::uint32_t m_used = 0;
};

// The shared 16-bit index buffer; not lock-counted: one lock at a time.
class IndexBuffer {
public:
    static constexpr int kIndexSize = 2;

    explicit IndexBuffer(std::uint32_t capacity) : m_capacity(capacity) {}
    virtual ~IndexBuffer() = default;

    bool lock(bool discard);
    bool unlock();
    std::uint16_t* data();
    virtual void releaseDeviceBuffer() {}

    bool isLocked() const { return m_locked; }
    std::uint32_t capacity() const { return m_capacity; }
    int sizeInBytes() const { return static_cast<int>(m_capacity) * kIndexSize; }
    std::uint32_t used() const { return m_used; }
    void advance(std::uint32_t count) { m_used += count; }

protected:
    virtual bool doLock(bool discard) = 0;
    virtual bool doUnlock() = 0;
    virtual std::uint16_t* lockedData() = 0;

private:
    std::uint32_t m_capacity;
    std::uint32_t m_used = 0;
    bool m_locked = false;
};

} // namespace Vantor
