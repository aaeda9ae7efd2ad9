#pragma once
#include "platform/particlekit/EmitterDescription.h"

#include <cstdint>
#include <vector>

namespace platform::particlekit {

// The pixels of the kit's particle shapes: white, shaped by alpha, bytes
// red, green, blue, alpha. kTextureSide pixels square.
constexpr int kTextureSide = 32;
std::vector<std::uint8_t> texturePixels(TextureShape shape);

} // namespace platform::particlekit
