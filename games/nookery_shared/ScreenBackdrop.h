#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {
class Image;
class Scene;
} // namespace Vantor

namespace nookery_shared {

// A 1 x 1 picture of that name and colour (0xAARRGGBB); empty (logged)
// without a renderer.
std::shared_ptr<Vantor::Image> plainPicture(const std::string& name, std::uint32_t pixel);

// The scene's own picture becomes opaque black over the whole game window,
// behind everything the scene holds.
void fillWithBlack(Vantor::Scene& scene);

} // namespace nookery_shared
