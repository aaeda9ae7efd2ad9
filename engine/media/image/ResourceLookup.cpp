/*
 * Defines the resource manager's typed lookups for pictures and masks, and registers the factories
 * for those types. Both getImage overloads find the resource object first and then pass it through
 * one helper that takes the image out of it.
 */
#include "engine/media/image/ResourceLookup.h"

#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/media/image/Mask.h"
#include "engine/media/image/ResourceImage.h"

namespace Vantor {
namespace {

// The cast gives null both for a null object and for a resource of another type, so either case
// ends as a null image.
std::shared_ptr<Image> imageOf(const std::shared_ptr<BaseObject>& object)
{
    auto resource = std::dynamic_pointer_cast<ResourceImage>(object);
    return resource ? resource->image() : nullptr;
}

} // namespace

std::shared_ptr<Image> ResourceManager::getImage(const std::string& fullName)
{
    return imageOf(getResourceObject(fullName));
}

std::shared_ptr<Image> ResourceManager::getImage(const std::string& section, const std::string& name)
{
    return imageOf(getResourceObject(section, name));
}

std::shared_ptr<Mask> ResourceManager::getMask(const std::string& section, const std::string& name)
{
    return getObjectAs<Mask>(section, name);
}

void registerImageResourceTypes(ObjectFactory& factory, std::weak_ptr<Renderer> renderer)
{
    // The lambda holds the renderer weakly, so a registered factory does not keep it alive.
    factory.registerSharedFactory("Image", std::make_shared<ResourceFactory<ResourceImage>>([renderer] {
                                      return std::make_shared<ResourceImage>(renderer);
                                  }));
    registerFontResourceType(factory, renderer);
}

void registerMaskResourceType(ObjectFactory& factory)
{
    factory.registerSharedFactory("Mask", std::make_shared<ResourceFactory<Mask>>());
}

} // namespace Vantor
