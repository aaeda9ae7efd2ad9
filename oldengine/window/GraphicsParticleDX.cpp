/*
 * Streams points to Direct3D through a vertex buffer used as a ring. begin sets the point sprite
 * states and locks the first stretch, addParticle fills it, and a full stretch is drawn and the
 * next one locked; flush draws the remainder and sets the states for ordinary drawing again.
 * m_write is null when no stretch is locked, and points arriving then are dropped.
 * createVertexBuffer is asked again at each step and has to answer the same buffer, since a lock
 * made through one call is undone through another.
 */
#include "oldengine/window/GraphicsParticleDX.h"

#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/ImageWinDX.h"
#include "platform/d3d9/Device.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cstring>

namespace window {

using namespace platform::d3d9;

namespace {
// Four position floats and a packed colour, 16 + 4 bytes, as m_pointDeclaration lays them out.
constexpr int kStride = 20;
}

GraphicsParticleDX::GraphicsParticleDX(GraphicsWWinDX* owner) : m_owner(owner) {}

GraphicsParticleDX::~GraphicsParticleDX()
{
    releaseBuffers();
    if (m_owner)
        m_owner->removeParticleRenderer(this);
    releaseTexture();
}

bool GraphicsParticleDX::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsParticleDX") || GraphicsParticle::isInstanceOf(className);
}

void GraphicsParticleDX::releaseTexture()
{
    if (m_textureImage) {
        m_textureImage->release();
        m_textureImage = nullptr;
    }
}

void GraphicsParticleDX::releaseBuffers()
{
    m_pointDeclaration.reset();
    m_texturedPointDeclaration.reset();
}

void GraphicsParticleDX::begin(int32_t count, float size, ImageBase* image)
{
    ImageWinDX* texture = dynamic_cast<ImageWinDX*>(image);
    Device* device = m_owner ? m_owner->device() : nullptr;
    if (!device)
        return;
    m_owner->drawNow();
    // A smaller count keeps the larger ring: after 800, a batch of 300 still runs in 800. For 1500
    // the ring is 1000 and each stretch at most 500.
    if (!m_pointDeclaration || count > m_ringSize || m_rebuild) {
        // The points buffer holds 1000 vertices: a larger batch goes round
        // the ring instead of past its end.
        m_ringSize = std::clamp(count, 1, kRingLimit);
        m_batchSize = std::min(m_ringSize, kBatchLimit);
        releaseBuffers();
        device->createVertexDeclaration(
            {{0, 0, DeclType::Float4, DeclUsage::PositionT, 0}, {0, 16, DeclType::Color, DeclUsage::Color, 0}},
            m_pointDeclaration);
        device->createVertexDeclaration({{0, 0, DeclType::Float3, DeclUsage::PositionT, 0},
                                         {0, 16, DeclType::Color, DeclUsage::Color, 0},
                                         {0, 20, DeclType::Float2, DeclUsage::TexCoord, 0}},
                                        m_texturedPointDeclaration);
        m_rebuild = false;
    }
    // The new reference is taken before the old one is released, as both may be the same image.
    if (texture)
        texture->addRef();
    releaseTexture();
    m_textureImage = texture;
    pointSize = size;

    m_owner->beginScene();
    device->setVertexDeclaration(m_pointDeclaration);
    device->setRenderState(RenderState::ZWriteEnable, 0);
    device->setRenderState(RenderState::PointSpriteEnable, 1);
    device->setRenderState(RenderState::PointScaleEnable, 1);
    // Render states are 32-bit integers, so the float's bits are passed unchanged: 4.0f goes as
    // 0x40800000.
    std::uint32_t sizeBits;
    std::memcpy(&sizeBits, &size, sizeof sizeBits);
    device->setRenderState(RenderState::PointSize, sizeBits);
    device->setTextureStageState(0, StageState::ColorOp, texture ? kOpModulate2x : kOpModulate);
    std::shared_ptr<Texture> bound;
    if (texture) {
        texture->load();
        if (texture->createTextures(m_owner))
            bound = texture->texture(0);
    }
    // bound is still null if the texture could not be made, which clears the stage instead of
    // leaving the former texture on it.
    device->setTexture(0, bound);
    if (auto buffer = m_owner->createVertexBuffer(2, m_ringSize))
        device->setStreamSource(0, buffer, 0, kStride);
    m_writePosition = 0;
    m_owner->applyClip();
    lockBatch();
}

void GraphicsParticleDX::lockBatch()
{
    m_write = nullptr;
    m_written = 0;
    auto buffer = m_owner ? m_owner->createVertexBuffer(2, m_ringSize) : nullptr;
    if (!buffer)
        return;
    if (m_writePosition >= m_ringSize)
        m_writePosition = 0;
    // A stretch stops at the ring's end: ring 700 and batch 500 give 0 to 499, then 500 to 699,
    // then 0 again.
    m_lockedCount = std::min(m_ringSize - m_writePosition, m_batchSize);
    void* data = nullptr;
    // Discarding at position 0 gets fresh memory while earlier points may still be drawing;
    // further on, no-overwrite promises to leave those points alone.
    if (succeeded(buffer->lock(m_writePosition * kStride, m_lockedCount * kStride, &data,
                               m_writePosition > 0 ? kLockNoOverwrite : kLockDiscard)))
        m_write = static_cast<float*>(data);
}

void GraphicsParticleDX::addParticle(float x, float y, uint32_t argb)
{
    if (!m_write)
        return;
    // PositionT means screen coordinates already transformed, so z is 0 and the reciprocal w is 1.
    m_write[0] = x;
    m_write[1] = y;
    m_write[2] = 0.0f;
    m_write[3] = 1.0f;
    std::memcpy(&m_write[4], &argb, sizeof argb);
    m_write += 5;
    if (++m_written == m_lockedCount) {
        drawBatch(m_written);
        lockBatch();
    }
}

void GraphicsParticleDX::drawBatch(int32_t count)
{
    auto buffer = m_owner ? m_owner->createVertexBuffer(2, m_ringSize) : nullptr;
    if (!buffer)
        return;
    // The buffer is unlocked before the draw, and m_writePosition moves on only after it, as the
    // draw starts from there.
    buffer->unlock();
    m_write = nullptr;
    Device* device = m_owner->device();
    device->setStreamSource(0, buffer, 0, kStride);
    if (!succeeded(device->drawPrimitive(PrimitiveType::PointList, m_writePosition, count)))
        platform::debugLog("Particle Sprite draw failed");
    m_writePosition += count;
    // Each point is a square of the point size (the screen's edges aside).
    if (platform::FrameReport* counts = platform::FrameReport::fromEnvironment())
        counts->addDrawn(static_cast<double>(count) * pointSize * pointSize);
}

void GraphicsParticleDX::flush()
{
    batchOpen = false;
    Device* device = m_owner ? m_owner->device() : nullptr;
    if (!device)
        return;
    if (m_written > 0) {
        drawBatch(m_written);
    } else if (m_write) {
        // Locked but empty, as after a batch that filled exactly: there is nothing to draw, but
        // the lock still has to go.
        if (auto buffer = m_owner->createVertexBuffer(2, m_ringSize))
            buffer->unlock();
        m_write = nullptr;
    }
    m_written = 0;
    device->setRenderState(RenderState::PointSpriteEnable, 0);
    device->setRenderState(RenderState::PointScaleEnable, 0);
    device->setRenderState(RenderState::ZWriteEnable, 1);
    device->setTextureStageState(0, StageState::ColorOp, kOpModulate2x);
    device->setVertexDeclaration(m_owner->texturedDeclaration());
    device->setTextureStageState(0, StageState::AlphaOp, kOpModulate);
    device->setTextureStageState(0, StageState::AlphaArg1, kArgTexture);
    device->setTextureStageState(0, StageState::AlphaArg2, kArgDiffuse);
}

} // namespace window
