#pragma once

namespace Vantor {

class ObjectFactory;

// The GUI node types by name: "Label".
void registerGuiFactories(ObjectFactory& factory);

} // namespace Vantor
