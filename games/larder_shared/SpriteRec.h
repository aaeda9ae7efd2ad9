#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace larder_shared {

class ShopItemSprite;

// One copy of an item in a shop scene: its sprite and its place 0-199 in
// the record's per-item tables of the shop (-1 for a number that has none).
class SpriteRec : public lang::Object {
public:
    SpriteRec(ShopItemSprite* itemSprite, int32_t itemIndex) : sprite(itemSprite), index(itemIndex) {}

    const char* getClassName() const override { return "SpriteRec"; }

    // The shop dialog owns the sprite.
    ShopItemSprite* sprite;
    int32_t index;
};

} // namespace larder_shared
