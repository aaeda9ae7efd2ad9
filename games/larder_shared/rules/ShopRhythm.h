#pragma once
#include <cstdint>

namespace larder_shared {

// The idle sparkle and the ambient sounds of a shop day where the two
// calendar games differ.
struct ShopRhythm {
    // Ambient sounds 0 to ambientSounds - 1.
    int32_t ambientSounds;
    // Clock seconds between two ambient sounds: gapBase + random(0..gapSpread).
    int32_t gapBase;
    int32_t gapSpread;
    // The shop whose first day holds the hint tutorial.
    int32_t tutorialShop;

    // The first day of the tutorial shop: the opening page shows and the
    // hint tutorial may run.
    constexpr bool tutorialShopDay(int32_t shop, int32_t day) const { return shop == tutorialShop && day == 1; }
};

inline constexpr ShopRhythm kLarder2Rhythm{.ambientSounds = 6, .gapBase = 33, .gapSpread = 19, .tutorialShop = 11};
inline constexpr ShopRhythm kLarderRhythm{.ambientSounds = 12, .gapBase = 20, .gapSpread = 15, .tutorialShop = 1};

} // namespace larder_shared
