#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// The blitz menu's rules, whichever sprite layer draws it: the star a day's
// result earns, the look of a shop's button that cannot be played yet, and
// the shop a pressed "blitz_<n>" button names.
class BlitzChoice {
public:
    // A shop's button cells: disabled before the story, and disabled but
    // reached (open, not finished) after it.
    static constexpr int32_t kDisabledFrame = 3;
    static constexpr int32_t kReachedFrame = 2;

    // The star frame of a day's best served: below 10 frame 0, 10-12 frame
    // 1, 13-14 frame 2, 15 frame 3; -1 (left as it is) above 15.
    static int32_t starFrame(int32_t served);
    // The disabled cell of a shop that cannot be played yet.
    static int32_t disabledFrame(bool storySeen, bool open, bool finished)
    {
        return storySeen && open && !finished ? kReachedFrame : kDisabledFrame;
    }
    // The shop 1..shops of a "blitz_<n>" button (n read as atol reads it);
    // 0 for another name or a shop outside them, logged under the game.
    static int32_t shopOf(const lang::String& command, int32_t shops, const char* gameName);
};

} // namespace larder_shared
