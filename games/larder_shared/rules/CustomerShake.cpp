/*
 * Counts down a customer's shake and picks the one-pixel offset for each update, remembering the
 * place to return to.
 */
#include "games/larder_shared/rules/CustomerShake.h"

#include "platform/system/MsvcRand.h"

namespace larder_shared {

bool CustomerShake::nextShake(int32_t x, int32_t y, int32_t& dx, int32_t& dy)
{
    // The count drops before the test, so after startShake sets 20, 19 calls give an offset and
    // the 20th ends the shake. That last call leaves the home place as the call before stored it.
    if (--shakeFramesLeft <= 0) {
        shaking = false;
        return false;
    }
    shakeHomeX = x;
    shakeHomeY = y;
    dx = 0;
    dy = 0;
    // As 12345 leaves 1 when divided by 4, a draw's own remainder picks the case: 6 gives 74070 %
    // 4 = 2, so dy = -1.
    switch (platform::msvcRand() * 12345 % 4) {
    case 0: dx = 1; break;
    case 1: dx = -1; break;
    case 2: dy = -1; break;
    default: dy = 1; break;
    }
    return true;
}

} // namespace larder_shared
