#pragma once
#include <cstdint>
#include <memory>

// The graphics device the particle kit draws through. The kit makes its
// textures and vertex buffers on it and hands it one batch of particle
// quads per draw; the engine implements it over its own renderer. Every
// operation answers 1 for success and 0 for failure.
namespace PyroParticles::PyroGraphics {

// A resource made by the device.
class IDeviceObject {
public:
    virtual ~IDeviceObject() = default;
    // Notices of a lost and of a restored device; 0 when nothing was done.
    virtual int invalidate() = 0;
    virtual int restore() = 0;
};

// A texture: 32-bit pixels, blue, green, red, alpha in memory.
class ITexture : public IDeviceObject {
public:
    virtual bool lock() = 0;
    virtual void unlock() = 0;
    // Pixel (0, 0) while locked.
    virtual std::uint8_t* pixels() = 0;
};

// Vertices the kit writes for drawing (kVertexStride bytes each, layout in
// ParticleVertex) and indices the kit may keep; both plain memory.
class IVertexBuffer : public IDeviceObject {
public:
    virtual int lock() = 0;
    virtual int unlock() = 0;
    virtual void* data() = 0;
};

class IIndexBuffer : public IDeviceObject {
public:
    virtual int lock() = 0;
    virtual int unlock() = 0;
    virtual void* data() = 0;
};

// Pixels the kit made for a texture: bytes red, green, blue, alpha, rows
// tightly packed. The device keeps the address; the kit keeps the pixels
// alive until the texture is made.
struct CBitmap {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // What the kit tells about the pixels' origin; devices need not read it.
    int format = 0;
};

// One vertex as the kit writes it: 28 bytes.
struct ParticleVertex {
    float x;
    float y;
    float z;
    std::uint32_t reserved;
    // Bytes red, green, blue, alpha in this order.
    std::uint8_t colour[4];
    float u;
    float v;
};
constexpr int kVertexStride = 28;
static_assert(sizeof(ParticleVertex) == kVertexStride, "the device reads 28-byte particle vertices");

// Render states of setRenderState.
enum RenderState : int { kStateBlending = 0 };
// Blend factors of setBlendFunc.
enum BlendFactor : int {
    kFactorZero = 0,
    kFactorOne = 1,
    kFactorDestinationColour = 2,
    kFactorInverseDestinationColour = 3,
    kFactorSourceAlpha = 4,
    kFactorInverseSourceAlpha = 5,
};
// Texture filters of setTextureFilter.
enum TextureFilter : int { kFilterNearest = 0, kFilterLinear = 1 };

class IDevice {
public:
    virtual ~IDevice() = default;

    virtual int setRenderState(int state, int value) = 0;
    virtual int setBlendFunc(int source, int destination) = 0;
    // Count 0 makes nothing (answer 0).
    virtual int createVertexBuffer(std::unique_ptr<IVertexBuffer>& out, int vertexCount, int stride) = 0;
    virtual int createIndexBuffer(std::unique_ptr<IIndexBuffer>& out, int indexCount) = 0;
    virtual int createTexture(std::unique_ptr<ITexture>& out, const CBitmap* bitmap) = 0;
    virtual int createBitmap(std::unique_ptr<CBitmap>& out, const std::uint8_t* pixels, int width, int height,
                             int format) = 0;
    // A hint for the textures drawn next; a device may ignore it.
    virtual int setTextureFilter(int filter) = 0;
    // The texture of the particles drawn next; null draws them in their
    // vertex colours alone.
    virtual int setTexture(ITexture* texture) = 0;
    // Draws count particles: four vertices each from the buffer's start,
    // corners in drawing order. firstParticle and flags are what the kit
    // tells about the batch; devices need not read them.
    virtual int drawParticles(IVertexBuffer* vertices, int firstParticle, int count, int flags) = 0;
    // The end of one emitter's particles.
    virtual int endParticles() = 0;
};

} // namespace PyroParticles::PyroGraphics
