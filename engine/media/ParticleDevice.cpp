/*
 * Translates the particle kit's device calls into engine rendering. Creation calls hand out
 * textures and buffers and need no drawing context, while the state calls write blend mode, image
 * and options into the lent one. A draw then reads that state back, so state has to be set first.
 * It copies four vertices per particle into a reserved batch, commits them, and writes six indices
 * per particle. Methods return 1 for success or for nothing to do, and 0 for a refusal.
 */
#include "engine/media/ParticleDevice.h"

#include "engine/media/Graphics.h"
#include "engine/media/ParticleImageData.h"
#include "engine/media/ParticleIndexBuffer.h"
#include "engine/media/ParticleVertexBuffer.h"
#include "engine/media/Renderer.h"

#include <cstring>

namespace Vantor {

using namespace PyroParticles::PyroGraphics;

namespace {

// The kit's red, green, blue, alpha bytes as 0xAARRGGBB.
std::uint32_t packKitColour(const std::uint8_t* rgba)
{
    // Bytes 0x10, 0x20, 0x30, 0x40 give 0x40102030.
    return (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) | rgba[2];
}

// Each channel times the current colour's byte, over 256.
std::uint32_t tintKitColour(const std::uint8_t* rgba, std::uint32_t tint)
{
    // Dividing by 256 rather than 255 rounds down slightly: 255 under a tint byte of 128 gives
    // 127, and 255 under 255 gives 254.
    const std::uint32_t a = rgba[3] * ((tint >> 24) & 0xFF) / 256;
    const std::uint32_t r = rgba[0] * ((tint >> 16) & 0xFF) / 256;
    const std::uint32_t g = rgba[1] * ((tint >> 8) & 0xFF) / 256;
    const std::uint32_t b = rgba[2] * (tint & 0xFF) / 256;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

ParticleDevice::ParticleDevice(std::weak_ptr<Renderer> renderer, std::weak_ptr<BaseObject> manager)
    : m_manager(std::move(manager)), m_renderer(std::move(renderer))
{
}

ParticleDevice::~ParticleDevice() = default;

int ParticleDevice::setRenderState(int state, int value)
{
    // Any nonzero value counts as on. A state sent while no context is lent is dropped, not
    // remembered for the next one.
    if (state == kStateBlending && m_graphics && m_graphics->hasOption(GraphicsSettings::kUseAlpha) != (value != 0))
        m_graphics->setOption(GraphicsSettings::kUseAlpha, value != 0);
    return 1;
}

int ParticleDevice::blendModeFor(int source, int destination)
{
    // The renderer's modes by the factors they blend with.
    struct Pair {
        int source;
        int destination;
        int mode;
    };
    static constexpr Pair kPairs[] = {
        {kFactorSourceAlpha, kFactorOne, 1},
        {kFactorOne, kFactorOne, 2},
        {kFactorDestinationColour, kFactorZero, 3},
        {kFactorOne, kFactorZero, 4},
    };
    // Every pair missing from the table falls through to mode 0, so an unknown combination is
    // drawn as ordinary alpha blending and is not reported.
    for (const Pair& pair : kPairs)
        if (pair.source == source && pair.destination == destination)
            return pair.mode;
    // Source alpha and one minus source alpha.
    return 0;
}

int ParticleDevice::setBlendFunc(int source, int destination)
{
    if (m_graphics)
        m_graphics->setBlendMode(blendModeFor(source, destination));
    return 1;
}

int ParticleDevice::createVertexBuffer(std::unique_ptr<IVertexBuffer>& out, int vertexCount, int stride)
{
    // A refused size leaves the caller's pointer untouched.
    if (vertexCount <= 0 || stride <= 0)
        return 0;
    out = std::make_unique<ParticleVertexBuffer>(vertexCount, stride);
    return 1;
}

int ParticleDevice::createIndexBuffer(std::unique_ptr<IIndexBuffer>& out, int indexCount)
{
    // The buffer casts its count to size_t, where a negative number would turn into an enormous
    // allocation.
    if (indexCount <= 0)
        return 0;
    out = std::make_unique<ParticleIndexBuffer>(indexCount);
    return 1;
}

int ParticleDevice::createTexture(std::unique_ptr<ITexture>& out, const CBitmap* bitmap)
{
    // The renderer is held strongly until the texture is finished; the manager is only asked
    // whether it still exists.
    const std::shared_ptr<Renderer> renderer = m_renderer.lock();
    if (!bitmap || !bitmap->pixels || m_manager.expired() || !renderer)
        return 0;
    std::shared_ptr<ImageData> data = renderer->createImageData("Pyro texture", bitmap->width, bitmap->height, false);
    if (!data)
        return 0;
    auto frame = std::make_shared<ImageFrame>(data);
    // This list holds the lasting strong reference. The kit's texture object keeps a weak one, so
    // without this entry the frame would die when this call returns.
    m_textures.push_back(frame);
    auto texture = std::make_unique<ParticleImageData>(frame);
    if (texture->lock()) {
        // Red, green, blue, alpha bytes become blue, green, red, alpha.
        const std::uint8_t* source = bitmap->pixels;
        for (int y = 0; y < frame->height(); ++y) {
            // The destination address is asked for again on each row, so its rows may be padded,
            // while the source is read straight through as four bytes a pixel without gaps.
            std::uint32_t* row = frame->pixelAddress(0, y);
            for (int x = 0; x < frame->width(); ++x, source += 4)
                row[x] = packKitColour(source);
        }
        texture->unlock();
    }
    out = std::move(texture);
    return 1;
}

int ParticleDevice::createBitmap(std::unique_ptr<CBitmap>& out, const std::uint8_t* pixels, int width, int height,
                                 int format)
{
    // The pixel pointer is handed over without copying the bytes here, so they must stay valid
    // until createTexture has read them.
    out = std::make_unique<CBitmap>(CBitmap{pixels, width, height, format});
    return 1;
}

int ParticleDevice::setTexture(ITexture* texture)
{
    // Null, a texture of another class and one whose frame is gone all give a null frame. The draw
    // kind still follows the pointer passed in, so a non-null texture without a frame makes
    // drawParticles draw nothing instead of plain coloured quads.
    auto* own = dynamic_cast<ParticleImageData*>(texture);
    m_currentTexture = own ? own->frame() : nullptr;
    if (m_graphics) {
        m_graphics->setFrameImage(m_currentTexture);
        m_graphics->setDrawKind(texture ? GraphicsSettings::kDrawImage : GraphicsSettings::kDrawColor);
    }
    return 1;
}

bool ParticleDevice::blendingFor(const Graphics& graphics) const
{
    // A translucent current colour needs blending whatever the mode. Otherwise the two modes below
    // ask the image, so an untextured batch in them is drawn opaque.
    if (graphics.currentColor().alpha() < 1.0f)
        return true;
    switch (graphics.blendMode()) {
    case kBlendAlpha:
    case kBlendCopyColor:
        return m_currentTexture && m_currentTexture->imageData() && m_currentTexture->imageData()->usesAlpha();
    case kBlendBuffer: return false;
    default: return graphics.hasOption(GraphicsSettings::kUseAlpha);
    }
}

int ParticleDevice::drawParticles(IVertexBuffer* vertices, int, int count, int)
{
    if (count == 0)
        return 1;
    if (!m_graphics || count < 0)
        return 0;
    Graphics& graphics = *m_graphics;
    const Color colour = graphics.currentColor();
    // Nothing would be visible, which counts as success, unlike the refusals around it.
    if (colour.alpha() == 0.0f || (!m_currentTexture && graphics.drawKind() == GraphicsSettings::kDrawImage))
        return 1;
    auto* buffer = dynamic_cast<ParticleVertexBuffer*>(vertices);
    const auto vertexCount = static_cast<std::uint32_t>(count) * 4u;
    // The copy loop steps by kVertexStride through four vertices per particle, so both the layout
    // and the size are checked before anything is reserved.
    if (!buffer || buffer->stride() != kVertexStride || static_cast<std::uint32_t>(buffer->vertexCount()) < vertexCount)
        return 0;
    if (!buffer->lock())
        return 0;
    VertexBufferSlice* slice = graphics.reserveBatch(vertexCount, static_cast<std::uint32_t>(count) * 6u);
    const std::shared_ptr<Renderer> renderer = m_renderer.lock();
    // From the successful lock onwards, each way out has to unlock the buffer.
    if (!slice || !renderer) {
        buffer->unlock();
        return 0;
    }
    slice->kind = VertexBufferSlice::kTriangles;
    slice->primitive = VertexBufferSlice::kTriangleList;
    slice->image = m_currentTexture ? m_currentTexture->imageData() : nullptr;
    slice->blendMode = graphics.blendMode();
    slice->blending = blendingFor(graphics);

    Matrix3x3 matrix;
    const bool transformed = graphics.applyTransform(matrix);
    // Opaque white skips the tint, which would otherwise darken full channels from 255 to 254.
    const bool white = colour.isOpaqueWhite();
    const std::uint32_t tint = colour.packed();
    const auto* in = static_cast<const std::uint8_t*>(buffer->data());
    Vertex* out = slice->vertexBuffer->data() + slice->firstVertex;
    for (std::uint32_t i = 0; i < vertexCount; ++i, in += kVertexStride, ++out) {
        ParticleVertex v;
        // Copied out bytewise because the buffer is raw memory, with no promise of a
        // ParticleVertex's alignment.
        std::memcpy(&v, in, sizeof v);
        out->x = transformed ? matrix.m00 * v.x + matrix.m01 * v.y + matrix.m02 : v.x;
        out->y = transformed ? matrix.m10 * v.x + matrix.m11 * v.y + matrix.m12 : v.y;
        out->z = v.z;
        out->colour = white ? packKitColour(v.colour) : tintKitColour(v.colour, tint);
        out->u = v.u;
        out->v = v.v;
    }
    buffer->unlock();
    renderer->commitVertices(*slice);
    // With the device lost, the draw is reported as failed and the indices are left unwritten.
    if (renderer->isDeviceLost())
        return 0;
    std::uint16_t* index = slice->indexBuffer->data() + slice->firstIndex;
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(count); ++k) {
        // Indices count from the start of the shared vertex buffer, not from this batch. With
        // firstVertex 8, particle 1 has f = 12 and gives 12, 13, 14 and 12, 14, 15: two triangles
        // sharing a diagonal. They are 16-bit, so the batch must lie within the first 65536
        // vertices.
        const auto f = static_cast<std::uint16_t>(slice->firstVertex + 4 * k);
        const std::uint16_t quad[6] = {f, static_cast<std::uint16_t>(f + 1), static_cast<std::uint16_t>(f + 2),
                                       f, static_cast<std::uint16_t>(f + 2), static_cast<std::uint16_t>(f + 3)};
        std::memcpy(index, quad, sizeof quad);
        index += 6;
    }
    return 1;
}

} // namespace Vantor
