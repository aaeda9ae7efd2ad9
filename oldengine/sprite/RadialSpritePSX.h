#pragma once
#include "oldengine/sprite/ParticleSpritePSX.h"

namespace sprite {

// Particles sent out from the centre in rings of 30 directions by one of
// eight patterns, each drawn as a twinkling 8 x 8 cluster of points that
// dims over its last 64 frames. Made by game code with a pattern and a colour kind (0 blue,
// 1 red, 2 green, 4 and 5 yellow, others light grey).
class RadialSpritePSX : public ParticleSpritePSX {
public:
    RadialSpritePSX(int32_t pattern, int32_t colourKind);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RadialSpritePSX"; }
    SpriteBase* clone() override;
    void emitAll() override;
    void drawParticles(window::GraphicsParticle* renderer) override;

    // A new pattern and colour, started at once.
    void setPattern(int32_t newPattern, int32_t newColourKind);

    // The particles a pattern emits (0 for an unknown one).
    static int32_t particlesOf(int32_t pattern, int32_t colourKind);
    static uint32_t colourOfKind(int32_t colourKind);
    // The generator of the emission speeds and the twinkle, shared by every
    // radial sprite.
    static util::Random& sharedRandom();

    int32_t pattern;
    int32_t colourKind;

private:
    // The pattern's particle count and colour.
    void configure();
};

} // namespace sprite
