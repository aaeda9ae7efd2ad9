#pragma once
#include "oldengine/window/GraphicsParticle.h"

namespace testing_support {

class SoftwareScreenGraphics;

// The particle renderer of the software screen graphics: every point is
// drawn when it is added. Owned by whoever asked the graphics for it; once
// the graphics is gone it draws nothing.
class SoftwareParticleRenderer : public window::GraphicsParticle {
public:
    explicit SoftwareParticleRenderer(SoftwareScreenGraphics* owner) : m_owner(owner) {}
    ~SoftwareParticleRenderer() override;

    const char* getClassName() const override { return "SoftwareParticleRenderer"; }
    void begin(int32_t count, float size, window::ImageBase* image) override;
    void addParticle(float x, float y, uint32_t colour) override;
    void flush() override;

    void detach() { m_owner = nullptr; }
    // Batches opened and points drawn since the renderer was made.
    int32_t batches = 0;
    int32_t points = 0;
    // The most points any one batch held.
    int32_t largestBatch = 0;

private:
    SoftwareScreenGraphics* m_owner;
    window::ImageBase* m_image = nullptr;
    float m_size = 1.0f;
    int32_t m_inBatch = 0;
};

} // namespace testing_support
