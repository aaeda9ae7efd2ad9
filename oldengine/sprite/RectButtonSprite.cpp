/*
 * Gives a bounds rectangle the state and hover behaviour of the button mixin. The bounds class
 * reads its part of the manifest first, and a fifth number then sets the state.
 */
#include "oldengine/sprite/RectButtonSprite.h"

#include "oldengine/lang/Array.h"

namespace sprite {

namespace {
RectButtonSprite::RectButtonSpriteClass rectButtonSpriteClass;
} // namespace

RectButtonSprite::RectButtonSprite() { bindLuaClass(luaClass); }

bool RectButtonSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RectButtonSprite") || BoundsSprite::isInstanceOf(className);
}

bool RectButtonSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    if (!BoundsSprite::init(images, numbers))
        return false;
    if (numbers->length() >= 5)
        setState((*numbers)[4]);
    return true;
}

SpriteBase* RectButtonSprite::clone()
{
    auto* copy = new RectButtonSprite;
    copyStateTo(copy);
    copy->setState(state);
    copy->fireOnRelease = fireOnRelease;
    copy->selected = selected;
    return copy;
}

bool RectButtonSprite::mouseOver(int32_t px, int32_t py)
{
    // A disabled button leaves its hover as it was. An enabled one reports misses too, so that the
    // hover ends when the pointer leaves.
    if (!isEnabled())
        return false;
    const bool hit = hittest(px, py);
    setHover(hit);
    return hit;
}

bool RectButtonSprite::applyState(int32_t s)
{
    mouseOverCursor = s != disabled ? 1 : 0;
    return true;
}

} // namespace sprite
