#pragma once

namespace Vantor {

class ObjectFactory;

// The node and object types of the scene graph by name: nodes, sprites and
// the modifiers that data files create, particle effects, and the "Particle"
// resource made into the particle library.
void registerSceneFactories(ObjectFactory& factory);

} // namespace Vantor
