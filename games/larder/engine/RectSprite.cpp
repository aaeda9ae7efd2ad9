/*
 * Fills a rectangle in one of two ways: a solid one goes through the graphics' own fillRect(),
 * while a stippled one is written pixel by pixel into the image behind a GraphicsI.
 */
#include "games/larder/engine/RectSprite.h"

#include "games/larder/engine/GraphicsI.h"

#include <algorithm>

namespace larder {

RectSprite::RectSpriteClass rectSpriteClass;

bool RectSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RectSprite") || Sprite::isInstanceOf(className);
}

// Needs x, y, width, height and colour; visibility and stipple are optional sixth and seventh
// numbers, where any value but 0 means on.
bool RectSprite::init(ImageArray&, lang::IntArray& numbers)
{
    if (numbers.length() < 5)
        return false;
    x = numbers[0];
    y = numbers[1];
    width = util::keptOnPlane(numbers[2]);
    height = util::keptOnPlane(numbers[3]);
    colour = uint32_t(numbers[4]);
    if (numbers.length() > 5)
        setVisible(numbers[5] != 0);
    if (numbers.length() > 6)
        stipple = numbers[6] != 0;
    return true;
}

void RectSprite::paint(Graphics* g)
{
    if (!showing)
        return;
    if (!stipple) {
        g->fillRect(x, y, width, height, colour);
        return;
    }
    // The stipple stores the colour unblended, so a colour with alpha 0 has to be turned away
    // here.
    if (!g->isInstanceOf("GraphicsI") || (colour >> 24) == 0)
        return;
    Image* target = static_cast<GraphicsI*>(g)->getImage();
    uint32_t* pixels = target ? target->pixels() : nullptr;
    if (!pixels)
        return;
    int32_t tx = 0, ty = 0;
    g->getTranslation(tx, ty);
    const int32_t left = std::max(x + tx, 0), right = std::min(x + tx + width, target->width);
    const int32_t top = std::max(y + ty, 0), bottom = std::min(y + ty + height, target->height);
    // Rows count from the rectangle's last row upwards: even rows start on
    // its first pixel, odd ones on its second.
    const int32_t lastRow = y + ty + height - 1;
    for (int32_t row = top; row < bottom; ++row) {
        const int32_t first = x + tx + ((lastRow - row) % 2 == 0 ? 0 : 1);
        int32_t col = first;
        // Rounds the skipped distance up to an even number to keep the pattern's phase: from -3
        // with left at 0 it adds 4 and starts at 1.
        if (col < left)
            col += (left - col + 1) / 2 * 2;
        for (; col < right; col += 2)
            pixels[size_t(row) * size_t(target->width) + size_t(col)] = colour;
    }
}

Sprite* RectSprite::clone()
{
    auto* copy = new RectSprite();
    copyInto(copy);
    copy->colour = colour;
    copy->stipple = stipple;
    return copy;
}

} // namespace larder
