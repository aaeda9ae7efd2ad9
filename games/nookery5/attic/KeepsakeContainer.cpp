#include "games/nookery5/attic/KeepsakeContainer.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/MaskHitTest.h"

namespace nookery5 {

KeepsakeContainer::KeepsakeContainer(float x, float y, std::shared_ptr<Vantor::Image> image)
    : Vantor::Sprite(x, y, std::move(image))
{
}

KeepsakeContainer::KeepsakeContainer(const std::string& imageName, float x, float y)
{
    const std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Image> picture = manager ? manager->getImage(kSection, imageName) : nullptr;
    if (picture)
        setImage(picture);
    else
        Vantor::log("KeepsakeContainer: no picture \"%s\" in section \"%s\"", imageName.c_str(), kSection);
    setVisible(false);
    setPosition(x, y);
}

void KeepsakeContainer::readProperties(const Vantor::PropertyNode* node)
{
    Vantor::Sprite::readProperties(node);
    iHitMask::readProperties(node);
}

void KeepsakeContainer::readLua(const Vantor::LuaVar& table)
{
    Vantor::Sprite::readLua(table);
    iHitMask::readLua(table);
    iInputListener::readLua(table);
}

void KeepsakeContainer::writeLua(Vantor::LuaVar& table) const
{
    Vantor::Sprite::writeLua(table);
    iHitMask::writeLua(table);
    iInputListener::writeLua(table);
}

void KeepsakeContainer::reset()
{
    Vantor::Sprite::reset();
    iHitMask::reset();
    initInputFlags();
}

bool KeepsakeContainer::isInside(const Vantor::Point_t<float>& world) const
{
    // The mask is built on first use, so the test is not const.
    return nookery_shared::hitsSolidPixel(*this, const_cast<KeepsakeContainer&>(*this), world);
}

std::shared_ptr<Vantor::ImageFrame> KeepsakeContainer::maskSourceFrame() const
{
    return image() ? image()->frame(0) : nullptr;
}

} // namespace nookery5
