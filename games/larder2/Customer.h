#pragma once
#include "oldengine/sprite/AnimateSprite.h"

namespace larder2 {

// A shop customer. Until the shop day comes it is a plain animated sprite
// that keeps the sprites every customer shares: the thought bubble, the
// faces and the item name.
class Customer : public sprite::AnimateSprite {
public:
    class CustomerClass : public lang::ClassOf<Customer> {
    public:
        CustomerClass() : ClassOf("Customer") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Customer"; }

    // Not counted: they belong to the canvas.
    static void setSharedSprites(sprite::SpriteBase* bubble, sprite::SpriteBase* faces, sprite::SpriteBase* itemName);
    static sprite::SpriteBase* thoughtBubble();
};

} // namespace larder2
