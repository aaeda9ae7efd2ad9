/*
 * Keeps the hint stock and the scene's hint counts, choosing between the day's own blitz stock and
 * the record's.
 */
#include "games/larder_shared/rules/DayHints.h"

#include <algorithm>
#include <limits>

namespace larder_shared {

int32_t DayHints::changeHintStock(int32_t delta, bool blitz, int16_t* owned)
{
    // Without a record a normal day counts from 0, so the answer is just the delta, floored at 0,
    // and nothing is kept. A stock of 2 with a delta of -3 gives 0.
    const int32_t stock = std::max((blitz ? blitzHints : owned ? *owned : 0) + delta, 0);
    if (blitz)
        blitzHints = stock;
    else if (owned)
        *owned = int16_t(std::min<int32_t>(stock, std::numeric_limits<int16_t>::max()));
    return stock;
}

// The record's stock is only topped up, never lowered: 0 becomes 1 and 5 stays 5. A blitz start
// leaves it untouched.
void DayHints::startHints(bool blitz, int16_t* owned)
{
    if (blitz)
        blitzHints = 0;
    else if (owned && *owned < 1)
        *owned = 1;
}

// Leaves the stock alone; that is changeHintStock's work. The scene count stops at 0, while the
// found count rises regardless.
void DayHints::hintCollected()
{
    hintsInScene = std::max(hintsInScene - 1, 0);
    ++hintsFound;
}

} // namespace larder_shared
