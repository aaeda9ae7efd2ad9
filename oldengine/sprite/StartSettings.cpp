/*
 * Picks full screen or a window from two stored integers, updating them as it goes.
 */
#include "oldengine/sprite/StartSettings.h"

#include "oldengine/sprite/User.h"

namespace sprite {

bool startFullScreen(User& store, int screenDepth)
{
    // Other depths, 8 for one, skip the stored choice and keep this 1.
    int32_t full = 1;
    if (screenDepth == 15 || screenDepth == 16 || screenDepth == 24 || screenDepth == 32)
        full = store.getInt("FULLSCREEN", screenDepth > 15 ? 1 : 0);
    if (store.getInt("NORMALEXIT", 1) != 0) {
        store.setInt("NORMALEXIT", 0);
        return full == 1;
    }
    store.setInt("FULLSCREEN", 0);
    return false;
}

} // namespace sprite
