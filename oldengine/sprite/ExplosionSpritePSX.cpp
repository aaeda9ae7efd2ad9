/*
 * Gives each particle its starting age step, pull, swirl, velocity and drag on top of what the
 * base class sets, while clone makes a fresh sprite and has copyStateTo fill it.
 */
#include "oldengine/sprite/ExplosionSpritePSX.h"

namespace sprite {

namespace {
ExplosionSpritePSX::ExplosionSpritePSXClass explosionSpritePSXClass;

// Both swirl directions, one chosen per particle.
constexpr int32_t eitherSwirl = Particle::swirlOneWay | Particle::swirlOtherWay;
} // namespace

bool ExplosionSpritePSX::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ExplosionSpritePSX") || ParticleSpritePSX::isInstanceOf(className);
}

void ExplosionSpritePSX::initParticle(Particle& p)
{
    ParticleSpritePSX::initParticle(p);
    // A setting of 0 leaves the step to the count: 2 below 50 particles, 1 from 50 on.
    p.ageStep = ageStepSetting != 0 ? ageStepSetting : particleCount < 50 ? 2 : 1;
    if (gravityX == 0.0f && gravityY == 0.0f) {
        p.accel.x = 0.0f;
        // Whole-number division makes the pull grow in steps: 49 particles give 0, 50 give 0.1 and
        // 120 give 0.2.
        p.accel.y = float(particleCount / 50) * 0.1f;
        p.accel.z = 0.0f;
    }
    p.flags = particleFlags;
    if (particleFlags == eitherSwirl)
        p.flags = util::randomUnit() > 0.5 ? Particle::swirlOneWay : Particle::swirlOtherWay;
    // A point of the cube from (-1, -1, -1) to (1, 1, 1), made a direction.
    util::Vector3D low(-1.0f, -1.0f), high(1.0f, 1.0f);
    low.z = -1.0f;
    p.vel.setRandomBetween(low, high);
    p.vel.normalize();
    p.vel.scale(float(2.0 * util::randomUnit() + 3.0) * speedScale);
    p.drag.x = dragFactors.x;
    p.drag.y = dragFactors.y;
    p.drag.z = 0.0f;
}

SpriteBase* ExplosionSpritePSX::clone()
{
    auto* copy = new ExplosionSpritePSX;
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
