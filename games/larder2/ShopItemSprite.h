#pragma once
#include "oldengine/sprite/AnimateSprite.h"

namespace larder2 {

// A shop item picture. Until the shop day comes it is a plain animated
// sprite, so the data may name it.
class ShopItemSprite : public sprite::AnimateSprite {
public:
    class ShopItemSpriteClass : public lang::ClassOf<ShopItemSprite> {
    public:
        ShopItemSpriteClass() : ClassOf("ShopItemSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ShopItemSprite"; }
};

} // namespace larder2
