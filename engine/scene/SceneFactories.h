#pragma once

namespace Vantor {

class ObjectFactory;

// The node and object types of the scene graph by name: nodes, sprites and
// the modifiers that data files create.
void registerSceneFactories(ObjectFactory& factory);

} // namespace Vantor
