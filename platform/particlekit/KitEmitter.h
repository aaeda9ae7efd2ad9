#pragma once
#include "platform/particlekit/EmitterDescription.h"
#include "platform/particlekit/KitRandom.h"
#include "platform/particlekit/Pyro.h"

#include <memory>
#include <vector>

namespace platform::particlekit {

// One playing instance of an emitter. Its particles live in a pool sized
// once, when it is made, for the most the emitter can have alive, and are
// drawn from one vertex buffer of the same size: a running effect
// allocates nothing.
class KitEmitter final : public PyroParticles::IPyroParticleEmitter {
public:
    // device may be null (a library without one): the emitter then
    // simulates but draws nothing.
    KitEmitter(const EmitterDescription& description, PyroParticles::PyroGraphics::IDevice* device,
               std::shared_ptr<PyroParticles::PyroGraphics::ITexture> texture);

    void advance(float time, float step) override;
    void emit(float time, float step, float x, float y, float z, bool emit) override;
    bool isActive() const override;
    void draw() override;
    int particleCount() const override { return m_count; }
    void destroy() override { delete this; }

    int capacity() const { return static_cast<int>(m_particles.size()); }

private:
    struct Particle {
        float x;
        float y;
        float vx;
        float vy;
        float age;
        float life;
    };

    ~KitEmitter() override = default;
    void spawn(int count, float x, float y);
    void writeVertices(PyroParticles::PyroGraphics::ParticleVertex* out) const;

    EmitterDescription m_description;
    PyroParticles::PyroGraphics::IDevice* m_device;
    std::shared_ptr<PyroParticles::PyroGraphics::ITexture> m_texture;
    std::unique_ptr<PyroParticles::PyroGraphics::IVertexBuffer> m_vertices;
    std::vector<Particle> m_particles;
    int m_count = 0;
    KitRandom m_random;
    float m_time = 0.0f;
    double m_owed = 0.0;
    bool m_burstDone = false;
};

} // namespace platform::particlekit
