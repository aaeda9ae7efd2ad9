#pragma once
#include "games/larder_shared/ShopTable.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sprite {
class DialogSprite;
class SpriteBase;
} // namespace sprite
namespace util {
class Random;
}

namespace larder_shared {

class SparkleSprite;

// The hint stock's display and button, and the twinkle that points the
// idle player at something worth clicking, over a shop dialog's named
// children "numhints", "buttonhint", "hint_" + n and "therm_" + n.
class HintAids {
public:
    static constexpr int32_t kHintPeriod = 75;
    static constexpr int32_t kItemPeriod = 36;

    // The visible copies of the wanted item of the customer in a slot; false
    // when the slot is empty.
    using SlotCopies = std::function<bool(int32_t slot, std::vector<sprite::SpriteBase*>& copies)>;

    HintAids(const HintTable& table, sprite::DialogSprite& shop, util::Random& random);

    void setTwinkles(SparkleSprite* sparkle) { m_twinkles = sparkle; }

    // "numhints" shows the stock and the hint button is enabled exactly
    // while hints remain, unless a customer still shows a hint (keepButton).
    void showHints(int32_t stock, bool keepButton);

    // Twinkles over the first visible prefix + 1..last; false with none.
    bool twinkleOnFirst(const char* prefix, int32_t last);
    bool twinkleOnHint() { return twinkleOnFirst("hint_", m_table.lastHint); }

    // The idle twinkle of a shop level: one time in five a hint, then (where
    // the game has them) one time in five a thermometer; otherwise the
    // copies of the first customer from a random slot on, the last visible
    // copy keeping the twinkle. One round of the slots: with no customer, or
    // a customer without a request, nothing twinkles.
    void autoTwinkle(const SlotCopies& copiesOf);

    // The twinkle over a sprite's position with the colour balance's alpha.
    void twinkleAt(sprite::SpriteBase* target, int32_t period, int32_t alpha);

private:
    const HintTable& m_table;
    sprite::DialogSprite& m_shop;
    util::Random& m_random;
    SparkleSprite* m_twinkles = nullptr;
};

} // namespace larder_shared
