// Creating the device's textures, surfaces, buffers and declarations, and
// copying between surfaces and textures.
#include "platform/d3d9/GlDevice.h"

#include <algorithm>

namespace platform::d3d9 {

// The result is cleared first, so a refused call leaves the caller with a null texture. Only the
// two 32-bit colour formats are taken, and a render target must be in the default pool.
int GlDevice::createTexture(int width, int height, int levels, unsigned usage, Format format, Pool pool,
                            std::shared_ptr<Texture>& texture)
{
    texture.reset();
    if (width <= 0 || height <= 0 || width > m_caps.maxTextureWidth || height > m_caps.maxTextureHeight || levels < 0
        || (format != Format::A8R8G8B8 && format != Format::X8R8G8B8)
        || ((usage & kUsageRenderTarget) && pool != Pool::Default))
        return kInvalidCall;
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64 and
    // is refused if the driver needs powers of two.
    if ((m_caps.powerOfTwoTextures && ((width & (width - 1)) || (height & (height - 1))))
        || (m_caps.squareOnlyTextures && width != height))
        return kInvalidCall;
    // The texture shares m_core, which therefore lives at least as long as the texture does.
    texture = std::make_shared<GlTexture>(m_core, width, height, usage, format, pool);
    return kOk;
}

int GlDevice::createOffscreenPlainSurface(int width, int height, Format format, Pool pool,
                                          std::shared_ptr<Surface>& surface)
{
    surface.reset();
    // These surfaces exist in system memory only and get no m_core, unlike the textures and
    // buffers made here.
    if (width <= 0 || height <= 0 || pool != Pool::SystemMemory
        || (format != Format::A8R8G8B8 && format != Format::X8R8G8B8))
        return kInvalidCall;
    surface = std::make_shared<GlSurface>(width, height, format);
    return kOk;
}

// Reads a default-pool surface back into a system memory one. The context must be current because
// the pixels come from the source's texture.
int GlDevice::getRenderTargetData(Surface& source, Surface& destination)
{
    auto& from = static_cast<GlSurface&>(source);
    auto& to = static_cast<GlSurface&>(destination);
    std::uint32_t* pixels = to.memory();
    if (to.pool() != Pool::SystemMemory || !pixels || from.pool() != Pool::Default || !m_core->makeCurrent())
        return kInvalidCall;
    // Copies the size common to both: 640x480 into 320x240 moves 320x240 pixels. The destination's
    // pitch is passed so that rows land correctly when it is the wider one.
    const int width = std::min(from.width(), to.width()), height = std::min(from.height(), to.height());
    from.texture()->readInto(pixels, width, height, to.pitch());
    return kOk;
}

// The opposite direction to getRenderTargetData: system memory into a level of a default-pool
// texture. The source's whole size is uploaded.
int GlDevice::updateSurface(Surface& source, Surface& destination)
{
    auto& from = static_cast<GlSurface&>(source);
    auto& to = static_cast<GlSurface&>(destination);
    const std::uint32_t* pixels = from.memory();
    if (from.pool() != Pool::SystemMemory || !pixels || to.kind() != GlSurface::Kind::TextureLevel
        || to.pool() != Pool::Default)
        return kInvalidCall;
    to.texture()->uploadFrom(pixels, from.width(), from.height(), from.pitch());
    return kOk;
}

int GlDevice::updateTexture(Texture& source, Texture& destination)
{
    // The casts give null for a texture of another class, which is then refused like a wrong pool.
    auto* from = dynamic_cast<GlTexture*>(&source);
    auto* to = dynamic_cast<GlTexture*>(&destination);
    if (!from || !to || from->pool() != Pool::SystemMemory || to->pool() != Pool::Default)
        return kInvalidCall;
    // Rows are tightly packed at 4 bytes a pixel, so a width of 256 gives a pitch of 1024.
    to->uploadFrom(from->memory(), from->width(), from->height(), from->width() * 4);
    return kOk;
}

// The usage argument is ignored; the pool alone is passed on to the buffer.
int GlDevice::createVertexBuffer(int bytes, unsigned, Pool pool, std::shared_ptr<VertexBuffer>& buffer)
{
    buffer.reset();
    if (bytes <= 0)
        return kInvalidCall;
    buffer = std::make_shared<GlVertexBuffer>(m_core, bytes, pool);
    return kOk;
}

int GlDevice::createIndexBuffer(int bytes, unsigned, Format format, Pool pool, std::shared_ptr<IndexBuffer>& buffer)
{
    buffer.reset();
    // The format fixes the index size, 2 or 4 bytes, that drawIndexedPrimitive later works with.
    if (bytes <= 0 || (format != Format::Index16 && format != Format::Index32))
        return kInvalidCall;
    buffer = std::make_shared<GlIndexBuffer>(m_core, bytes, format, pool);
    return kOk;
}

int GlDevice::createVertexDeclaration(const std::vector<VertexElement>& elements,
                                      std::shared_ptr<VertexDeclaration>& declaration)
{
    declaration.reset();
    // A declaration with no position of either kind is refused, as applyArrays turns the vertex
    // array on without checking that it was pointed anywhere. An empty list fails the same way.
    const bool positioned = std::any_of(elements.begin(), elements.end(), [](const VertexElement& e) {
        return e.usage == DeclUsage::Position || e.usage == DeclUsage::PositionT;
    });
    if (!positioned)
        return kInvalidCall;
    declaration = std::make_shared<VertexDeclaration>(elements);
    return kOk;
}

} // namespace platform::d3d9
