#pragma once

namespace Vantor {

class Scene;

// Puts the scene's own functions "createDialog" and "openDialog" into its
// table.
void bindSceneLuaMethods(Scene& scene);

} // namespace Vantor
