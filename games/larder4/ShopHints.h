#pragma once
#include "games/larder4/ShopItemSprite.h"
#include "games/larder_shared/HintAids.h"
#include "oldengine/lang/String.h"

#include <cstdint>

namespace sprite {
class SpriteBase;
}

namespace larder4 {

class Larder4Shop;

// The player's hints and thermometers in a shop level: the hint stock and
// button (every waiting customer shows what it wants), the hint
// collectibles that refill it, the idle twinkle over something worth
// clicking, and the thermometers that turn each customer's bubble into a
// hot-and-cold meter for a while. Bonus levels have no hint stock; their
// idle twinkle points at the next piece or item.
class ShopHints {
public:
    explicit ShopHints(Larder4Shop& shop);

    void setTwinkles(sprite::SpriteBase* twinkles);

    // Bonus levels ignore it.
    void changeHints(int32_t delta);
    // The hint button.
    void useHint();
    bool anyHintShowing() const;
    int32_t countVisibleHints();
    // A customer's hint ended.
    void customerHintDone();
    void collectHint(ShopItemSprite* hint);
    // "foundHint" + n from the flying copy.
    void hintArrived(sprite::SpriteBase* copy, int32_t n);

    void findThermometer(ShopItemSprite* thermometer);
    // "thermreachedlocation" + slot from a flying copy.
    void thermometerArrived(sprite::SpriteBase* copy, int32_t slot);
    void updateThermometers(int32_t x, int32_t y);

    void giveAutoHint();
    bool twinkleOnThermometer() { return m_aids.twinkleOnFirst("therm_", 2); }
    bool twinkleOnMagnet() { return twinkleOnSprite("magnet"); }

    // The pointer's last place in the level (thermometer arrivals read it).
    int32_t pointerX = 0;
    int32_t pointerY = 0;

private:
    bool twinkleOnSprite(const char* name);
    // The bonus level's next piece or item to point at, or null: one round
    // over the numbers after the random start, then none.
    sprite::SpriteBase* bonusTarget();
    void bonusTwinkle();

    Larder4Shop& m_shop;
    larder_shared::HintAids m_aids;
};

} // namespace larder4
