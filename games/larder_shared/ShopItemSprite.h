#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/util/Random.h"

namespace larder_shared {

// A hidden item of a shop scene. It keeps the fourth to sixth numbers of
// its manifest entry (number3 is the item's number), its rest place (the
// top-left corner after set-up) and a label the shop attaches, and it can
// jiggle a pixel about its rest place. Manifest numbers: x, y, alpha,
// number1, number2, number3. Customers show clones of these sprites.
class ShopItemSprite : public sprite::ImageSprite {
public:
    class ShopItemSpriteClass : public lang::ClassOf<ShopItemSprite> {
    public:
        ShopItemSpriteClass() : ClassOf("ShopItemSprite") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ShopItemSprite"; }
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    sprite::SpriteBase* clone() override;
    // Hiding ends a jiggle back at the rest place.
    void setVisible(bool flag) override;
    // Odd frames while jiggling: a step of -1..1 each way, never more than a
    // pixel from the rest place.
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    // The item's number, the key of its text among the shop's strings.
    int32_t itemNumber() const { return number3; }
    void setLabel(const lang::String& text) { label = text; }
    lang::String getLabel() const { return label; }
    void moveHome() { setPosition(homeX, homeY); }
    void setJiggle(bool on);
    // Makes the current top-left corner the rest place.
    void setHome()
    {
        homeX = x();
        homeY = y();
        homeSet = true;
    }

    static util::Random& random();

    bool jiggling = false;
    int32_t number1 = -1;
    int32_t number2 = 0;
    int32_t number3 = -1;
    int32_t jiggleX = 0;
    int32_t jiggleY = 0;
    int32_t homeX = 0;
    int32_t homeY = 0;
    bool homeSet = false;
    lang::String label{"0"};
};

} // namespace larder_shared
