#pragma once
// The objects a device makes. Shared references stand for the counted
// references of the device: an object lives while someone holds it, and a
// surface of a texture holds its texture.
#include "platform/d3d9/Types.h"

#include <memory>
#include <vector>

namespace platform::d3d9 {

// A picture of 32-bit pixels: the back buffer, a level of a texture or a
// plain surface in system memory.
class Surface {
public:
    virtual ~Surface() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual Format format() const = 0;
    virtual Pool pool() const = 0;
    // Only surfaces in system memory or of managed textures can be locked;
    // area none is the whole surface.
    virtual int lockRect(LockedRect& locked, const Rect* area, unsigned flags) = 0;
    virtual int unlockRect() = 0;
};

// A texture of one level.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual Format format() const = 0;
    virtual Pool pool() const = 0;
    virtual unsigned usage() const = 0;
    virtual int levelCount() const { return 1; }
    virtual int getSurfaceLevel(int level, std::shared_ptr<Surface>& surface) = 0;
    virtual int lockRect(int level, LockedRect& locked, const Rect* area, unsigned flags) = 0;
    virtual int unlockRect(int level) = 0;
    // Marks pixels changed behind the device's back (none: all).
    virtual int addDirtyRect(const Rect* area) = 0;
};

class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual int sizeInBytes() const = 0;
    // size 0: to the end. A discarding lock hands out memory the device no
    // longer reads; a no-overwrite lock promises not to touch what it draws.
    virtual int lock(int offset, int size, void** data, unsigned flags) = 0;
    virtual int unlock() = 0;
};

class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    virtual int sizeInBytes() const = 0;
    virtual Format format() const = 0;
    virtual int lock(int offset, int size, void** data, unsigned flags) = 0;
    virtual int unlock() = 0;
};

// How the bytes of a vertex are read.
class VertexDeclaration {
public:
    explicit VertexDeclaration(std::vector<VertexElement> elements) : m_elements(std::move(elements)) {}
    virtual ~VertexDeclaration() = default;
    const std::vector<VertexElement>& elements() const { return m_elements; }

private:
    std::vector<VertexElement> m_elements;
};

} // namespace platform::d3d9
