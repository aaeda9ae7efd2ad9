#pragma once

namespace Vantor {

class ObjectFactory;

// The GUI types by name: "Label", "Button", "Switch" and the shared
// "DialogPainter". "Dialog" needs the scene manager: the application
// registers it once that exists.
void registerGuiFactories(ObjectFactory& factory);

} // namespace Vantor
