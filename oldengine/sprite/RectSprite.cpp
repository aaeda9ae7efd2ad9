/*
 * Fills the sprite's bounds with one colour, scaled by the colour balance at paint time, so the
 * stored colour stays unscaled. The setters mark the sprite dirty only on a real change, while
 * init stores the colour and flag directly.
 */
#include "oldengine/sprite/RectSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/window/Graphics.h"

#include <algorithm>

namespace sprite {

namespace {
RectSprite::RectSpriteClass rectSpriteClass;
} // namespace

RectSprite::RectSprite(int32_t w, int32_t h, uint32_t colour, bool flagOn)
    : BoundsSprite(0, 0, w, h), color(colour), flag(flagOn)
{
}

bool RectSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RectSprite") || BoundsSprite::isInstanceOf(className);
}

bool RectSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    if (!BoundsSprite::init(images, numbers))
        return false;
    const int32_t count = numbers->length();
    if (count > 4)
        color = uint32_t((*numbers)[4]);
    if (count > 5)
        setVisible((*numbers)[5] != 0);
    if (count > 6)
        flag = (*numbers)[6] != 0;
    return true;
}

void RectSprite::setColor(uint32_t colour)
{
    if (colour == color)
        return;
    color = colour;
    markDirty();
}

void RectSprite::setFlag(bool on)
{
    if (on == flag)
        return;
    flag = on;
    markDirty();
}

void RectSprite::paint(window::Graphics* g)
{
    uint32_t shaded = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        // Each channel is scaled apart from the others: 192 with a balance of 160 gives 240. With
        // 255 it would give 382, and without the cap the extra bit would spill into the next
        // channel.
        const uint32_t channel = (color >> shift & 0xFF) * (colorBalance.argb >> shift & 0xFF) / 128;
        shaded |= std::min(channel, 255u) << shift;
    }
    g->fillRect(x(), y(), width(), height(), shaded);
}

SpriteBase* RectSprite::clone()
{
    auto* copy = new RectSprite(boundsWidth, boundsHeight, color, flag);
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
