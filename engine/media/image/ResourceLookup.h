#pragma once
#include <memory>
#include <string>

// The resource manager's lookups of image and mask resources, which the
// frame cannot name.
namespace Vantor {

class Image;
class Mask;
class ObjectFactory;
class Renderer;
class ResourceManager;

// The first image of that image resource; empty when unknown or failed.
std::shared_ptr<Image> getImage(ResourceManager& manager, const std::string& fullName);
std::shared_ptr<Image> getImage(ResourceManager& manager, const std::string& section, const std::string& name);
// That mask resource; empty when unknown, failed or of another type.
std::shared_ptr<Mask> getMask(ResourceManager& manager, const std::string& section, const std::string& name);

// Registers the resource types of pictures: "Image" and "Font" (bound to
// the renderer their textures are made on) and "Mask".
void registerImageResourceTypes(ObjectFactory& factory, std::weak_ptr<Renderer> renderer);

} // namespace Vantor
