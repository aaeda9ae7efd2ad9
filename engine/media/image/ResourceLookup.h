#pragma once
#include <memory>
#include <string>

// The image and mask resource types. The resource manager's getImage and
// getMask, which the frame can declare but not define, are defined with them.
namespace Vantor {

class ObjectFactory;
class Renderer;

// Registers the resource types of pictures: "Image" and "Font", bound to
// the renderer their textures are made on.
void registerImageResourceTypes(ObjectFactory& factory, std::weak_ptr<Renderer> renderer);
// Registers "Mask": masks are read on the processor and need no renderer.
void registerMaskResourceType(ObjectFactory& factory);

} // namespace Vantor
