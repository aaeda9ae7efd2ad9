/*
 * Builds the attic's container sprites, either around a picture already at hand or by looking one
 * up by name in the attic's section.
 */
#include "games/nookery5/attic/KeepsakeContainer.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/resources/ResourceManager.h"
#include "games/nookery5/screens/ScreenServices.h"

namespace nookery5 {

KeepsakeContainer::KeepsakeContainer(float x, float y, std::shared_ptr<Vantor::Image> image)
    : MaskedSprite(x, y, std::move(image))
{
}

KeepsakeContainer::KeepsakeContainer(const std::string& imageName, float x, float y)
{
    const std::shared_ptr<Vantor::ResourceManager> manager = resources();
    // Without a resource manager the lookup counts as a missing picture, so it is logged too.
    std::shared_ptr<Vantor::Image> picture = manager ? manager->getImage(kSection, imageName) : nullptr;
    if (picture)
        setImage(picture);
    else
        Vantor::log("KeepsakeContainer: no picture \"%s\" in section \"%s\"", imageName.c_str(), kSection);
    setVisible(false);
    setPosition(x, y);
}

} // namespace nookery5
