/*
 * Tests a point against the sprite's quad first and consults the pixel mask only if that passes
 * and the threshold is not negative.
 */
#include "games/nookery_shared/MaskHitTest.h"

#include "engine/media/image/iHitMask.h"
#include "engine/scene/Sprite.h"

namespace nookery_shared {

bool hitsSolidPixel(const Vantor::Sprite& sprite, Vantor::iHitMask& mask, const Vantor::Point_t<float>& world)
{
    const Vantor::RectF& bounds = sprite.geometry()->bounds();
    // The qualified call bypasses virtual dispatch; MaskedSprite::isInside calls this function, so
    // a virtual call would recurse without end.
    if (bounds.w <= 0.0f || bounds.h <= 0.0f || !sprite.Vantor::Sprite::isInside(world))
        return false;
    return mask.hitMaskThreshold() < 0.0f || mask.hitTest(sprite.globalToLocal(world)) == Vantor::iHitMask::kHit;
}

} // namespace nookery_shared
