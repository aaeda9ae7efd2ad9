#pragma once
#include <cstdint>

namespace larder_shared {

// A completion text that a shop day's tweened sprite sends back (compared
// exactly, the numbered ones as prefixes): a served copy shown, at its
// customer, faded out; a hidden sprite; the low-time pulse; a star shot to
// the bar or landed on it. A star outside the bar's fifteen is stray.
struct ShopCompletion {
    enum class Kind {
        other,
        showChosenItem,
        itemReachedLocation,
        itemFadeOutDone,
        showFalse,
        fadeOutLowTime,
        fadeInLowTime,
        shootStar,
        starReachedDest,
        strayStar,
    };
    Kind kind = Kind::other;
    // The customer slot 0-4 (-1 when the text names none), or the star
    // 1-15.
    int32_t number = -1;

    static ShopCompletion read(const char* text);
};

} // namespace larder_shared
