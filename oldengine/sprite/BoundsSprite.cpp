/*
 * Holds a sprite's rectangle as two stored fields and keeps the base class in step with it. The
 * constructor and init both take a top-left corner and a size. Later changes go through setSize,
 * which has the base adjust around the old anchor point.
 */
#include "oldengine/sprite/BoundsSprite.h"

#include "oldengine/lang/Array.h"

namespace sprite {

namespace {
BoundsSprite::BoundsSpriteClass boundsSpriteClass;
} // namespace

// The base gets the middle of the rectangle, with halves rounded toward zero: corner 10, 20 and
// size 5, 8 give 12, 24.
BoundsSprite::BoundsSprite(int32_t px, int32_t py, int32_t w, int32_t h)
    : SpriteBase(px + w / 2, py + h / 2), boundsWidth(w), boundsHeight(h)
{
    anchor = anchorLeft | anchorTop;
    updateBounds();
}

bool BoundsSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BoundsSprite") || SpriteBase::isInstanceOf(className);
}

void BoundsSprite::setSize(int32_t w, int32_t h)
{
    w = util::keptOnPlane(w);
    h = util::keptOnPlane(h);
    if (w == boundsWidth && h == boundsHeight)
        return;
    // Read before the fields change, because sizeChanged needs the anchor point of the old size.
    const int32_t ax = x(), ay = y();
    boundsWidth = w;
    boundsHeight = h;
    sizeChanged(ax, ay);
}

bool BoundsSprite::init(window::ImageArray*, lang::IntArray* numbers)
{
    if (!numbers || numbers->length() < 4)
        return false;
    setPosition((*numbers)[0], (*numbers)[1]);
    setSize((*numbers)[2], (*numbers)[3]);
    return true;
}

void BoundsSprite::copyStateTo(BoundsSprite* other)
{
    SpriteBase::copyStateTo(other);
    other->boundsWidth = boundsWidth;
    other->boundsHeight = boundsHeight;
}

SpriteBase* BoundsSprite::clone()
{
    auto* copy = new BoundsSprite;
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
