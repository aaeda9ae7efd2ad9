/*
 * Moves a soft-edged wipe over an image sprite and draws the result. The state is one column
 * counter, position: update advances it each logic frame and, at the end, hides the sprite if the
 * flags ask for it; paint turns the same counter into a solid part and a band of single columns.
 * Both treat width + edgeWidth as the end, because the band's trailing side must also cross the
 * picture.
 */
#include "games/larder_shared/FaderSprite.h"

#include "oldengine/window/Graphics.h"

#include <algorithm>

namespace larder_shared {

bool FaderSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FaderSprite") || ImageSprite::isInstanceOf(className);
}

bool FaderSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    const bool done = ImageSprite::init(images, numbers);
    // A new picture cancels a running wipe; step, edgeWidth and the flags keep their values.
    position = 0;
    return done;
}

sprite::SpriteBase* FaderSprite::clone()
{
    // copyStateTo is called on the base state, so each wipe field is copied by hand; a field added
    // to the class needs a line here too. A clone made in mid-wipe goes on from the same column.
    auto* copy = new FaderSprite;
    copyStateTo(copy);
    copy->position = position;
    copy->step = step;
    copy->edgeWidth = edgeWidth;
    copy->hideAtEnd = hideAtEnd;
    copy->revealing = revealing;
    return copy;
}

bool FaderSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (visible && position > 0) {
        if (position < sourceRect.width + edgeWidth) {
            position += step;
        } else {
            // A finished wipe-out hides the sprite whatever hideAtEnd says. A wipe-in hides only
            // with hideAtEnd, and then drops revealing so that the sprite is drawn whole at
            // position 0 when shown again.
            if (!revealing) {
                setVisible(false);
            } else if (hideAtEnd) {
                setVisible(false);
                revealing = false;
            }
            position = 0;
        }
        dirty = true;
    }
    return ImageSprite::update(frame, dirtyRect, screenArea);
}

void FaderSprite::drawColumns(window::Graphics* g, int32_t first, int32_t end, int32_t alpha)
{
    if (end <= first)
        return;
    const int32_t base = g->alpha;
    // The alpha scales the one already set on the graphics, so an outer 64 and a column's 64 give
    // 32. The old value is put back below, or each column would darken the next.
    g->setAlpha(base * alpha / 128);
    const util::RectangleNM source(sourceRect.x + first, sourceRect.y, end - first, sourceRect.height);
    g->drawImageTopLeft(image, -sourceRect.width / 2 + first, -sourceRect.height / 2, source, 1.0, 1.0, 0.0,
                        int32_t(flip));
    g->setAlpha(base);
}

void FaderSprite::paint(window::Graphics* g)
{
    const int32_t width = sourceRect.width;
    if (position >= width + edgeWidth) {
        ImageSprite::paint(g);
        return;
    }
    g->colorBalance.argb = colorBalance.argb;
    g->translate(centerX, centerY);
    g->rotate(rotation);
    g->scale(scaleX, scaleY);
    // With width 100, edgeWidth 20 and position 50 the band is columns 30 to 49. Wiping in, its
    // alpha falls from 128 at column 30 to 6 at 49; wiping out, it rises from 0 to 121.
    const int32_t solidEnd = std::clamp(position - edgeWidth, 0, width);
    const int32_t edgeEnd = std::min(position, width);
    // The band's alpha rises towards the opaque side: the inside of a
    // wipe-in, the untouched part of a wipe-out.
    auto bandAlpha = [&](int32_t column) {
        const int32_t distance = revealing ? position - column : edgeWidth + column - position;
        return edgeWidth > 0 ? distance * 128 / edgeWidth : 128;
    };
    if (revealing)
        drawColumns(g, 0, solidEnd, 128);
    for (int32_t column = solidEnd; column < edgeEnd; ++column)
        drawColumns(g, column, column + 1, bandAlpha(column));
    if (!revealing)
        drawColumns(g, edgeEnd, width, 128);
}

} // namespace larder_shared
