#pragma once

namespace Vantor {

class ParticleEffect;

// Gives the effect's table the class "vtx.ParticleEffect", made on first
// use from "vtx.Sprite" and the effect's functions "addInitialTime",
// "play", "start" and "stop".
void bindParticleEffectLuaClass(ParticleEffect& effect);

} // namespace Vantor
