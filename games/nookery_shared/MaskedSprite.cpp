/*
 * Combines a sprite, a hit mask and an input listener into one clickable node. Reading, writing
 * and resetting are passed on to the bases in turn, the sprite first, while hit tests go to
 * hitsSolidPixel with this object as both sprite and mask.
 */
#include "games/nookery_shared/MaskedSprite.h"

#include "engine/media/Image.h"
#include "games/nookery_shared/MaskHitTest.h"

namespace nookery_shared {

void MaskedSprite::readProperties(const Vantor::PropertyNode* node)
{
    Vantor::Sprite::readProperties(node);
    iHitMask::readProperties(node);
}

void MaskedSprite::readLua(const Vantor::LuaVar& table)
{
    Vantor::Sprite::readLua(table);
    iHitMask::readLua(table);
    iInputListener::readLua(table);
}

void MaskedSprite::writeLua(Vantor::LuaVar& table) const
{
    Vantor::Sprite::writeLua(table);
    iHitMask::writeLua(table);
    iInputListener::writeLua(table);
}

void MaskedSprite::reset()
{
    Vantor::Sprite::reset();
    iHitMask::reset();
    initInputFlags();
}

std::shared_ptr<Vantor::ImageFrame> MaskedSprite::maskSourceFrame() const
{
    // The mask follows frame 0 whichever frame is displayed; without an image there is no source
    // and the result is null.
    return image() ? image()->frame(0) : nullptr;
}

bool MaskedSprite::isInside(const Vantor::Point_t<float>& world) const
{
    // The mask is built on first use, so the test is not const.
    return hitsSolidPixel(*this, const_cast<MaskedSprite&>(*this), world);
}

} // namespace nookery_shared
