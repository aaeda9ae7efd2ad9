/*
 * Sets up a shop item from its manifest numbers and shakes it around its rest place. The jiggle
 * offsets record how far it has been moved, so that setJiggle can take exactly that distance back.
 */
#include "games/larder_shared/ShopItemSprite.h"

#include "oldengine/lang/Array.h"

#include <cstdlib>

namespace larder_shared {

util::Random& ShopItemSprite::random()
{
    static util::Random* shared = new util::Random;
    return *shared;
}

bool ShopItemSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ShopItemSprite") || ImageSprite::isInstanceOf(className);
}

bool ShopItemSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    const bool done = ImageSprite::init(images, numbers);
    // A null or short list leaves the remaining fields at their defaults.
    const int32_t count = numbers ? numbers->length() : 0;
    if (count > 2)
        setAlphaBalance((*numbers)[2]);
    if (count > 3)
        number1 = (*numbers)[3];
    if (count > 4)
        number2 = (*numbers)[4];
    if (count > 5)
        number3 = (*numbers)[5];
    // Comes after the base init, so that the rest place is the position set up there.
    setHome();
    label = "0";
    return done;
}

sprite::SpriteBase* ShopItemSprite::clone()
{
    auto* copy = new ShopItemSprite;
    copyStateTo(copy);
    copy->number1 = number1;
    copy->number2 = number2;
    copy->number3 = number3;
    copy->homeX = homeX;
    copy->homeY = homeY;
    copy->homeSet = homeSet;
    copy->label = label;
    return copy;
}

void ShopItemSprite::setJiggle(bool on)
{
    // Must run before the offsets are zeroed, or the item would stay displaced.
    if (jiggling)
        movePosition(-jiggleX, -jiggleY);
    jiggleX = 0;
    jiggleY = 0;
    jiggling = on;
}

void ShopItemSprite::setVisible(bool flag)
{
    // Showing the item ends a jiggle as well.
    setJiggle(false);
    ImageSprite::setVisible(flag);
}

bool ShopItemSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (visible && jiggling && frame % 2 == 1) {
        const int32_t d = random().nextInt(2) - 1;
        // At offset 1 a step of 1 would make 2 and is dropped; 0 or -1 is taken.
        if (std::abs(jiggleX + d) < 2) {
            movePosition(d, 0);
            jiggleX += d;
        }
        const int32_t e = random().nextInt(2) - 1;
        if (std::abs(jiggleY + e) < 2) {
            movePosition(0, e);
            jiggleY += e;
        }
    }
    return ImageSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder_shared
