#pragma once

namespace Vantor {

class ObjectFactory;

// The engine's own node and object types by name, for the application's
// registerFactories. Types join the list as their classes are built.
void registerEngineFactories(ObjectFactory& factory);

} // namespace Vantor
