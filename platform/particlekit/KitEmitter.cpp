/*
 * Simulates one emitter's particles on the CPU and draws them as textured quads. Live particles
 * fill the first m_count slots of the pool: spawn() appends to them, advance() ages, moves and
 * removes them, and draw() writes four vertices for each into the vertex buffer. emit() turns the
 * rate and the step into whole particles and carries the fraction to the next call. Both advance()
 * and emit() record the time that isActive() compares with the duration.
 */
#include "platform/particlekit/KitEmitter.h"

#include <algorithm>
#include <cmath>

namespace platform::particlekit {

namespace {

using namespace PyroParticles::PyroGraphics;

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Keeps life above zero when the random offset outweighs it; writeVertices() divides by life.
constexpr float kShortestLife = 0.01f;

// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128.
std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The kit's blend factors for each kind.
void blendFactors(BlendKind kind, int& source, int& destination)
{
    switch (kind) {
    case BlendKind::Additive:
        source = kFactorSourceAlpha;
        destination = kFactorOne;
        return;
    case BlendKind::Add:
        source = kFactorOne;
        destination = kFactorOne;
        return;
    case BlendKind::Multiply:
        source = kFactorDestinationColour;
        destination = kFactorZero;
        return;
    case BlendKind::Opaque:
        source = kFactorOne;
        destination = kFactorZero;
        return;
    // Alpha leaves the switch and takes the factors below it, so both outputs are set on every
    // path.
    case BlendKind::Alpha: break;
    }
    source = kFactorSourceAlpha;
    destination = kFactorInverseSourceAlpha;
}

} // namespace

// The description is copied, so the emitter does not depend on the one it was made from.
// capacity() reads the pool's size, which is set by the time the body runs.
KitEmitter::KitEmitter(const EmitterDescription& description, IDevice* device, std::shared_ptr<ITexture> texture)
    : m_description(description), m_device(device), m_texture(std::move(texture)),
      m_particles(static_cast<size_t>(description.capacity())), m_random(description.seed)
{
    if (m_device)
        m_device->createVertexBuffer(m_vertices, capacity() * 4, kVertexStride);
}

void KitEmitter::advance(float time, float step)
{
    m_time = time;
    const float gx = m_description.gravityX * step;
    const float gy = m_description.gravityY * step;
    int i = 0;
    while (i < m_count) {
        Particle& p = m_particles[i];
        p.age += step;
        if (p.age >= p.life) {
            // The last live particle takes the dead one's place.
            p = m_particles[--m_count];
            // i stays put, because the particle moved into this slot has not been aged in this
            // step yet.
            continue;
        }
        // Velocity changes before position, so gravity already acts within this step: from rest,
        // gravity 100 and step 0.1 give speed 10 and a move of 1.
        p.vx += gx;
        p.vy += gy;
        p.x += p.vx * step;
        p.y += p.vy * step;
        ++i;
    }
}

void KitEmitter::emit(float time, float step, float x, float y, float, bool emit)
{
    m_time = time;
    if (!emit)
        return;
    // The burst waits for the first call with emit set, and happens once.
    if (!m_burstDone) {
        m_burstDone = true;
        spawn(m_description.burst, x, y);
    }
    // time is the end of the step, so at duration + step or later the whole step lies past the
    // end.
    if (m_description.duration >= 0.0f && time >= m_description.duration + step)
        return;
    // Only the part of the step that lies inside the emitting time counts.
    float span = step;
    // With duration 1, step 0.1 and time 1.05, about 0.05 of the step still counts.
    if (m_description.duration >= 0.0f && time > m_description.duration)
        span = std::max(0.0f, step - (time - m_description.duration));
    // Rate 40 with step 0.016 owes 0.64 and spawns none; the next step makes it 1.28, spawns one
    // and leaves 0.28.
    m_owed += static_cast<double>(m_description.rate) * span;
    // Steps that add up to a whole particle in exact numbers make one here too.
    const double whole = std::floor(m_owed + 1e-6);
    m_owed -= whole;
    spawn(static_cast<int>(whole), x, y);
}

void KitEmitter::spawn(int count, float x, float y)
{
    const EmitterDescription& d = m_description;
    // When the pool is full the rest of the count is dropped; emit() has already taken it off
    // m_owed, so it is not made up later.
    for (int k = 0; k < count && m_count < capacity(); ++k) {
        Particle& p = m_particles[m_count++];
        // The order of the random draws decides what a given seed looks like, so moving or adding
        // a draw changes existing effects.
        const float angle = (d.direction + m_random.signedUnit() * d.spread * 0.5f) * kDegrees;
        const float speed = d.speed + m_random.signedUnit() * d.speedSpread;
        // The square root spreads particles evenly over the circle's area: a draw of 0.25 lands at
        // half the radius, which encloses a quarter of the area.
        const float place = d.radius * std::sqrt(m_random.unit());
        const float placeAngle = m_random.unit() * 360.0f * kDegrees;
        p.x = x + place * std::cos(placeAngle);
        p.y = y + place * std::sin(placeAngle);
        p.vx = speed * std::cos(angle);
        p.vy = speed * std::sin(angle);
        p.age = 0.0f;
        p.life = std::max(kShortestLife, d.life + m_random.signedUnit() * d.lifeSpread);
    }
}

bool KitEmitter::isActive() const
{
    const bool emitting = m_description.duration < 0.0f || m_time < m_description.duration;
    return emitting || m_count > 0;
}

// out must have room for 4 * m_count vertices.
void KitEmitter::writeVertices(ParticleVertex* out) const
{
    const EmitterDescription& d = m_description;
    static constexpr float kCornerU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float kCornerV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < m_count; ++i) {
        const Particle& p = m_particles[i];
        const float t = p.age / p.life;
        const float half = d.size.at(t) * 0.5f;
        const std::uint8_t colour[4] = {toByte(d.red.at(t)), toByte(d.green.at(t)), toByte(d.blue.at(t)),
                                        toByte(d.alpha.at(t))};
        for (int c = 0; c < 4; ++c) {
            ParticleVertex& v = out[i * 4 + c];
            // Maps corner 0 or 1 to -1 or +1, so size is the full width: size 8 reaches 4 to each
            // side of the centre.
            v.x = p.x + (kCornerU[c] * 2.0f - 1.0f) * half;
            v.y = p.y + (kCornerV[c] * 2.0f - 1.0f) * half;
            v.z = 0.0f;
            v.reserved = 0;
            std::copy(colour, colour + 4, v.colour);
            v.u = kCornerU[c];
            v.v = kCornerV[c];
        }
    }
}

void KitEmitter::draw()
{
    if (!m_device || !m_vertices || m_count == 0)
        return;
    // If the buffer cannot be locked, this draw is skipped and the particles stay as they are.
    if (!m_vertices->lock())
        return;
    writeVertices(static_cast<ParticleVertex*>(m_vertices->data()));
    m_vertices->unlock();
    int source = 0;
    int destination = 0;
    blendFactors(m_description.blend, source, destination);
    m_device->setRenderState(kStateBlending, m_description.blend == BlendKind::Opaque ? 0 : 1);
    m_device->setBlendFunc(source, destination);
    m_device->setTextureFilter(kFilterLinear);
    m_device->setTexture(m_texture.get());
    m_device->drawParticles(m_vertices.get(), 0, m_count, 0);
    m_device->endParticles();
}

} // namespace platform::particlekit
