#pragma once
#include "oldengine/window/GraphicsParticle.h"

#include <memory>

namespace platform::d3d9 {
class VertexDeclaration;
}

namespace window {

class GraphicsWWinDX;
class ImageWinDX;

// Particles through the Direct3D graphics: point sprites streamed through
// the graphics' 1000-vertex points buffer in batches of at most 500, each
// appended without overwriting what is drawn, the ring starting again with
// a discarding lock when full.
class GraphicsParticleDX : public GraphicsParticle {
public:
    static constexpr int32_t kRingLimit = 1000;
    static constexpr int32_t kBatchLimit = 500;

    explicit GraphicsParticleDX(GraphicsWWinDX* owner);
    ~GraphicsParticleDX() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsParticleDX"; }

    // The texture is used when it is a Direct3D image (kept until the next
    // batch); any other image draws plain points.
    void begin(int32_t count, float size, ImageBase* image) override;
    void addParticle(float x, float y, uint32_t argb) override;
    void flush() override;
    void releaseBuffers() override;

    void markForRebuild() { m_rebuild = true; }
    // The graphics is going: forget it.
    void detach() { m_owner = nullptr; }
    bool isAttached() const override { return m_owner != nullptr; }
    int32_t ringSize() const { return m_ringSize; }
    int32_t batchSize() const { return m_batchSize; }
    int32_t writePosition() const { return m_writePosition; }
    int32_t lockedCount() const { return m_lockedCount; }

private:
    void lockBatch();
    void drawBatch(int32_t count);
    void releaseTexture();

    GraphicsWWinDX* m_owner;
    int32_t m_writePosition = 0;
    int32_t m_batchSize = 0;
    int32_t m_ringSize = 0;
    int32_t m_lockedCount = 0;
    float* m_write = nullptr;
    std::shared_ptr<platform::d3d9::VertexDeclaration> m_pointDeclaration;
    std::shared_ptr<platform::d3d9::VertexDeclaration> m_texturedPointDeclaration;
    bool m_rebuild = false;
    ImageWinDX* m_textureImage = nullptr; // counted
    int32_t m_written = 0;
};

} // namespace window
