/*
 * Works out from the seconds left when a level's scenery event is due, with first giving the
 * opening value and next the one after each event.
 */
#include "games/larder4/SceneryClock.h"

#include "oldengine/util/Random.h"

namespace larder4 {

int32_t SceneryClock::first(int32_t level, int32_t timeLeft, util::Random& random)
{
    // Drawn before the switch, so every level uses up this random number, even those that return
    // something else.
    const int32_t soon = timeLeft + 1 + random.nextInt(20);
    switch (level) {
    case 1: return timeLeft + 1000 + random.nextInt(1000);
    case 3: return timeLeft + 125;
    case 4: return timeLeft + 100 + random.nextInt(100);
    case 6: return timeLeft - 3;
    case 9: return timeLeft + 1125;
    case 11: return timeLeft - 4;
    case 13: return timeLeft - 5;
    default: return soon;
    }
}

// A smaller result means a longer wait: level 11 with 50 seconds left gives 35. Levels 7, 10 and
// 15 stay above the clock.
int32_t SceneryClock::next(int32_t level, int32_t timeLeft, int32_t current, util::Random& random)
{
    switch (level) {
    case 1: return timeLeft - random.nextInt(20) - 65;
    case 3: return timeLeft - random.nextInt(10) - 1;
    case 4:
    case 6:
    case 9:
    case 13: return timeLeft - random.nextInt(20) - 30;
    case 5: return timeLeft - random.nextInt(20) - 15;
    case 7:
    case 10:
    case 15: return timeLeft + random.nextInt(4) + 1;
    case 8: return timeLeft + random.nextInt(4) - 100;
    case 11: return timeLeft - 15;
    case 14: return timeLeft - random.nextInt(24) - 20;
    case 16: return timeLeft + random.nextInt(16) - 25;
    default: return current;
    }
}

} // namespace larder4
