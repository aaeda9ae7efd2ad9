/*
 * Times the idle player's sparkles and picks where one goes, the caller supplying the actions that
 * try each place.
 */
#include "games/larder_shared/rules/IdleRule.h"

#include "oldengine/util/Random.h"

namespace larder_shared {

bool IdleRule::second()
{
    ++m_idle;
    // Due at 43, or already at 17 once a sparkle was given. Only the count is reset here: unless
    // the caller then calls sparkled(), the next wait is 43 again.
    if (m_idle < kFirst && !(m_sparkled && m_idle >= kAgain))
        return false;
    m_idle = 0;
    return true;
}

void IdleRule::found()
{
    m_idle = 0;
    m_sparkled = false;
}

void chooseIdleSparkle(util::Random& random, const std::function<bool()>& hint,
                       const std::function<bool()>& thermometer, const std::function<bool(int32_t slot)>& customerAt)
{
    constexpr int32_t kSlots = 5;
    // The bound itself can be drawn, so 0..4 gives one chance in five. hint() runs only on a 3,
    // and its false falls through to the next choice.
    if (random.nextInt(4) == 3 && hint())
        return;
    // A game without thermometers makes no draw here, which keeps its random sequence one number
    // shorter.
    if (thermometer && random.nextInt(4) == 3 && thermometer())
        return;
    const int32_t first = random.nextInt(kSlots - 1);
    // Starting from 3, the slots are tried as 3, 4, 0, 1, 2, up to the first that answers true.
    for (int32_t i = 0; i < kSlots; ++i)
        if (customerAt((first + i) % kSlots))
            return;
}

} // namespace larder_shared
