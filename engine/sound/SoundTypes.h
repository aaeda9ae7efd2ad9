#pragma once

namespace Vantor {

class ObjectFactory;

// The sound layer's types by name: "SoundNode", and the "Sound" resource
// made playable (decoded on the loader thread); it also gives animation
// descriptions their sound keys.
void registerSoundTypes(ObjectFactory& factory);

} // namespace Vantor
