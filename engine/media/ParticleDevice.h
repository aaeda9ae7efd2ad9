#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/media/ImageFrame.h"
#include "platform/particlekit/PyroGraphics.h"

#include <memory>
#include <vector>

namespace Vantor {

class Graphics;
class Renderer;

// The particle kit's graphics device over the engine: textures become
// renderer image data in frames, vertex and index buffers plain memory,
// and each batch of particles one indexed batch of the drawing context that
// a particle effect lends for the time its emitter draws, with that
// effect's drawing attributes and transform. Main thread only, except that
// textures are made wherever an effect file is loaded.
class ParticleDevice : public PyroParticles::PyroGraphics::IDevice {
public:
    // Both kept weakly: the device makes no texture once either is gone.
    ParticleDevice(std::weak_ptr<Renderer> renderer, std::weak_ptr<BaseObject> manager);
    ~ParticleDevice() override;
    ParticleDevice(const ParticleDevice&) = delete;
    ParticleDevice& operator=(const ParticleDevice&) = delete;

    // State 0 switches the attributes' use-alpha option; others are ignored.
    int setRenderState(int state, int value) override;
    int setBlendFunc(int source, int destination) override;
    int createVertexBuffer(std::unique_ptr<PyroParticles::PyroGraphics::IVertexBuffer>& out, int vertexCount,
                           int stride) override;
    int createIndexBuffer(std::unique_ptr<PyroParticles::PyroGraphics::IIndexBuffer>& out, int indexCount) override;
    int createTexture(std::unique_ptr<PyroParticles::PyroGraphics::ITexture>& out,
                      const PyroParticles::PyroGraphics::CBitmap* bitmap) override;
    int createBitmap(std::unique_ptr<PyroParticles::PyroGraphics::CBitmap>& out, const std::uint8_t* pixels, int width,
                     int height, int format) override;
    int setTextureFilter(int) override { return 1; }
    int setTexture(PyroParticles::PyroGraphics::ITexture* texture) override;
    // Refuses (0) a buffer that is not the device's own, whose stride is not
    // the kit's vertex, or that holds fewer than four vertices a particle.
    int drawParticles(PyroParticles::PyroGraphics::IVertexBuffer* vertices, int firstParticle, int count,
                      int flags) override;
    int endParticles() override { return 1; }

    // The engine's blend mode for a pair of the kit's blend factors.
    static int blendModeFor(int source, int destination);

    // Lends the drawing context for one emitter's draw; null takes it back.
    void setGraphics(Graphics* graphics) { m_graphics = graphics; }
    Graphics* graphics() const { return m_graphics; }
    const std::shared_ptr<ImageFrame>& currentTexture() const { return m_currentTexture; }
    size_t textureCount() const { return m_textures.size(); }

private:
    bool blendingFor(const Graphics& graphics) const;

    std::weak_ptr<BaseObject> m_manager;
    std::weak_ptr<Renderer> m_renderer;
    Graphics* m_graphics = nullptr;
    std::shared_ptr<ImageFrame> m_currentTexture;
    // Every texture made, alive as long as the device.
    std::vector<std::shared_ptr<ImageFrame>> m_textures;
};

} // namespace Vantor
