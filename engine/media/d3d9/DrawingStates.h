#pragma once

namespace platform::d3d9 {
class Device;
}

namespace Vantor {

// The states every picture of the engine is drawn with: no lighting, alpha
// blending of the source over the target, linear filtering, and the diffuse
// colour as the second argument of the colour stage and as the alpha's
// modulator. The renderer sets them after each start and reset; the hardware
// check draws its test picture with them.
void applyDrawingStates(platform::d3d9::Device& device);

} // namespace Vantor
