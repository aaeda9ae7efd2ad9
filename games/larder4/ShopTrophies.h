#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace sprite {
class SpriteBase;
}

namespace larder4 {

class Larder4Shop;

// A level's trophies: after the level the canvas's trophy dialog presents
// each newly earned trophy, one check and one trophy at a time, before the
// level result; during play a trophy's picture flashes up the moment its
// condition is met (its record flag waits for the check).
class ShopTrophies {
public:
    explicit ShopTrophies(Larder4Shop& shop) : m_shop(shop) {}

    // Earns the first trophy the level's kind holds and shows it; with none
    // left the result follows ("reallyEndLevel") once the level is over.
    void check();
    // The dialog's continue button ("NewTrophyContinue").
    void continueAfterTrophy();
    // The in-level flash of trophy k (0-15).
    void flash(int32_t k);
    // The flash's completion texts; false for any other text.
    bool flashStep(sprite::SpriteBase* flashing, const lang::String& text);

private:
    Larder4Shop& m_shop;
};

} // namespace larder4
