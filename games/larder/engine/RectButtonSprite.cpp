/*
 * Gives a button its hit area and bounds from hotRect instead of from an image. The position and
 * size setters write both hotRect and the inherited fields, because the getters read only hotRect.
 */
#include "games/larder/engine/RectButtonSprite.h"

namespace larder {

RectButtonSprite::RectButtonSpriteClass rectButtonSpriteClass;

bool RectButtonSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RectButtonSprite") || ButtonSprite::isInstanceOf(className);
}

bool RectButtonSprite::init(ImageArray&, lang::IntArray& numbers)
{
    // Four numbers are required: x, y, width and height. A fifth sets the initial button state.
    if (numbers.length() < 4)
        return false;
    hotRect = util::RectangleNM(numbers[0], numbers[1], numbers[2], numbers[3]);
    x = numbers[0];
    y = numbers[1];
    width = util::keptOnPlane(numbers[2]);
    height = util::keptOnPlane(numbers[3]);
    if (numbers.length() > 4)
        setState(numbers[4]);
    return true;
}

void RectButtonSprite::setPosition(int32_t px, int32_t py)
{
    ButtonSprite::setPosition(px, py);
    hotRect.x = px;
    hotRect.y = py;
}

void RectButtonSprite::setSize(int32_t w, int32_t h)
{
    hotRect.width = width = w;
    hotRect.height = height = h;
}

} // namespace larder
