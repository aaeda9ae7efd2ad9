#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/BoundsSprite.h"
#include "oldengine/sprite/Particle.h"
#include "oldengine/util/Random.h"

namespace util {
class Vector;
}
namespace window {
class GraphicsParticle;
class ImageBase;
} // namespace window

namespace sprite {

// A burst of particles over the whole screen: restart emits them all from
// the sprite's centre; each logic frame moves them, and the sprite hides
// itself when none is left or the effect's life is over. Drawn as points
// through the graphics' particle renderer (nothing where the graphics has
// none). A manifest entry makes an effect without particles that game code
// configures. At most maxParticles particles, made when first emitted (or
// dealt images): a game makes an effect for every shop it may show, and
// each effect's particles take tens of kilobytes.
class ParticleSpritePSX : public BoundsSprite {
public:
    class ParticleSpritePSXClass : public lang::ClassOf<ParticleSpritePSX> {
    public:
        ParticleSpritePSXClass() : ClassOf("ParticleSpritePSX") {}
    };

    // The points a renderer's ring holds.
    static constexpr int32_t maxParticles = 1000;
    // Logic frames a second.
    static constexpr int32_t framesPerSecond = 25;

    explicit ParticleSpritePSX(int32_t count = 0);
    ~ParticleSpritePSX() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ParticleSpritePSX"; }
    void paint(window::Graphics* g) override;
    SpriteBase* clone() override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    bool isShowing() override;
    bool isAnimating() override;
    // Always the screen.
    const util::RectangleNM& getBounds() override;

    virtual void emitAll();
    virtual void initParticle(Particle& p);
    virtual void drawParticles(window::GraphicsParticle* renderer);

    // Counts above maxParticles are cut to it.
    void setParticleCount(int32_t n);
    // The particles are dealt to the images in runs; takes references.
    void setImages(int32_t count, window::ImageBase* const* list);
    void setColours(int32_t mode, uint32_t a, uint32_t b);
    // The effect's life, and a range of particle lives when 0 < min < max,
    // in seconds.
    void setLifeSeconds(double effect, double min, double max);
    void setParticleFlags(int32_t flags) { particleFlags = flags; }
    void setDrag(float dx, float dy);
    // Emits every particle afresh, shows the sprite and starts the effect.
    void restart();
    int32_t getParticleCount() const { return particleCount; }
    Particle* getParticles() { return particles; }

    // Null until made; particleCount is the effect's count all the same.
    Particle* particles = nullptr;
    int32_t particleCount = 0;
    float speedScale = 1.0f;
    util::Vector3D dragFactors{0.0f, 0.0f};
    int32_t particleFlags = 0;
    float fadeFraction = 0.0f;
    uint32_t colourA = 0xFFFFFFFFu;
    uint32_t colourB = 0xFFFFFFFFu;
    int16_t ageStepSetting = 0;
    float gravityX = 0.0f;
    float gravityY = 0.0f;
    util::Vector* images = nullptr;
    window::GraphicsParticle* renderer = nullptr;
    int32_t emitterFrame = 0;
    int32_t emitterLife = -1;
    int32_t lifeMin = -1;
    int32_t lifeMax = -1;
    int32_t colourMode = 0;
    bool running = false;
    bool anyAlive = false;
    float particleSize = 1.0f;
    util::Random random;

protected:
    // The state a clone carries, particles included.
    void copyStateTo(ParticleSpritePSX* other);
    // The particles, made now if not yet; null for a count of 0.
    Particle* madeParticles();

private:
    void distributeImages();
    static const util::RectangleNM& screen();
};

} // namespace sprite
