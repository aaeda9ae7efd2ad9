#pragma once
#include "oldengine/sprite/ParticleSpritePSX.h"

namespace sprite {

// A particle burst in random directions at random speeds (3 to 5 pixels a
// frame times speedScale), falling a little faster the more particles it
// has.
class ExplosionSpritePSX : public ParticleSpritePSX {
public:
    class ExplosionSpritePSXClass : public lang::ClassOf<ExplosionSpritePSX> {
    public:
        ExplosionSpritePSXClass() : ClassOf("ExplosionSpritePSX") {}
    };

    explicit ExplosionSpritePSX(int32_t count = 0) : ParticleSpritePSX(count) {}

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ExplosionSpritePSX"; }
    SpriteBase* clone() override;
    void initParticle(Particle& p) override;
};

} // namespace sprite
