/*
 * Draws from the application's generator when there is one; otherwise a function-local static
 * keeps its sequence advancing from call to call.
 */
#include "games/nookery_shared/RandomInt.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Rand.h"

namespace nookery_shared {

int randomInt(int low, int high)
{
    if (Vantor::gApplication && Vantor::gApplication->random())
        return Vantor::gApplication->random()->nextInt(low, high);
    static Vantor::Rand fallback;
    return fallback.nextInt(low, high);
}

} // namespace nookery_shared
