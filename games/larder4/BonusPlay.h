#pragma once
#include "games/larder4/ShopItemSprite.h"
#include "oldengine/lang/String.h"

#include <cstdint>

namespace sprite {
class SpriteBase;
}

namespace larder4 {

class Larder4Shop;

// The four kinds of bonus level, played on the shop dialog without
// customers: build-it and move-it drag each piece onto its place, find-it
// crosses the clicked items out of its list, collect-it flashes a preview of
// each clicked item. Ten things against the clock.
class BonusPlay {
public:
    explicit BonusPlay(Larder4Shop& shop) : m_shop(shop) {}

    // A find-it or collect-it press on an item.
    void collectItem(ShopItemSprite* item);
    void flashPreview(int32_t digit);
    void fadePreview(int32_t digit);
    void crossOutItem(const lang::String& label);
    void fillFindList();

    // A press on a piece; true when it is carried now (or, in find-it and
    // collect-it levels, when it was no piece).
    bool pickUpPiece(ShopItemSprite* piece);
    // The pointer moved while a piece is carried.
    void moveCarried(int32_t x, int32_t y);
    // A press while a piece is carried; true when handled.
    bool dropOnPress(int32_t x, int32_t y);
    // The release of a carried piece; true when handled.
    bool dropOnRelease(int32_t x, int32_t y);
    bool returnCarriedPiece(const lang::String& name);
    // The level is over or left: the carried piece goes.
    void dropCarried();
    void itemCollected();
    bool complete();

    sprite::SpriteBase* carriedPiece = nullptr;
    lang::String carriedName;
    sprite::SpriteBase* dragSource = nullptr;
    int32_t carriedHomeX = 0;
    int32_t carriedHomeY = 0;
    sprite::SpriteBase* fadingPreview = nullptr;

private:
    // Places the carried piece on the outline; onRelease fades it in.
    void place(sprite::SpriteBase* outline, const lang::String& target, bool onRelease);
    void countOne();

    Larder4Shop& m_shop;
};

} // namespace larder4
