/*
 * Holds the sprites all customers share in file-level atomics, so they can be set and the thought
 * bubble fetched without a customer at hand; all three start null. Type tests try this class's
 * name before asking the base.
 */
#include "games/larder2/Customer.h"

#include <atomic>

namespace larder2 {

Customer::CustomerClass customerClass;

namespace {

std::atomic<sprite::SpriteBase*> gBubble{nullptr};
std::atomic<sprite::SpriteBase*> gFaces{nullptr};
std::atomic<sprite::SpriteBase*> gItemName{nullptr};

} // namespace

bool Customer::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Customer") || AnimateSprite::isInstanceOf(className);
}

void Customer::setSharedSprites(sprite::SpriteBase* bubble, sprite::SpriteBase* faces, sprite::SpriteBase* itemName)
{
    gBubble = bubble;
    gFaces = faces;
    gItemName = itemName;
}

sprite::SpriteBase* Customer::thoughtBubble() { return gBubble.load(); }

} // namespace larder2
