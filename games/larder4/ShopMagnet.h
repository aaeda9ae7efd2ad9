#pragma once
#include "games/larder4/MagnetRules.h"
#include "games/larder4/ShopItemSprite.h"

#include <cstdint>

namespace sprite {
class AnimateSprite;
}

namespace larder4 {

class Larder4Shop;

// The magnet power-up of a shop level: picked up from the scene, for 40
// seconds it follows the pointer, turns towards the nearest wanted item,
// beeps faster and glows red as the pointer nears it, jiggles the item once
// close, and a press near a wanted item serves it.
class ShopMagnet {
public:
    explicit ShopMagnet(Larder4Shop& shop) : m_shop(shop) {}

    void setSprite(sprite::AnimateSprite* magnet) { m_magnet = magnet; }
    // The level start: the magnet off and the steps of an earlier pickup
    // cancelled.
    void reset();
    void pickUp(int32_t x, int32_t y);
    // Switched off: the clock ran out, the requests are done, five uses.
    void stop();
    // "magnetDone".
    void done();
    // "magnetAlmostDone": it blinks through its last four seconds.
    void almostDone();
    void resetTarget();
    void findTarget(int32_t x, int32_t y);
    // A press while the magnet shows: the wanted item within 6 pixels, or
    // null. It stops the magnet's animation first.
    ShopItemSprite* press(int32_t x, int32_t y);
    void aim(int32_t tx, int32_t ty);
    void feedback(bool on, int32_t distance);
    void stopSound();
    // The pointer moved while the magnet is active.
    void pointerMoved(int32_t x, int32_t y);

    bool active() const;
    ShopItemSprite* target() const { return static_cast<ShopItemSprite*>(const_cast<void*>(m_choice.target)); }
    int32_t distance() const { return m_choice.distance; }

    double angle = 0.0;
    int32_t sound = -1;

private:
    void highlight(bool on);

    Larder4Shop& m_shop;
    sprite::AnimateSprite* m_magnet = nullptr;
    MagnetRules::Choice m_choice;
};

} // namespace larder4
