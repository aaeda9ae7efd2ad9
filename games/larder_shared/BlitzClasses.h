#pragma once
#include "games/larder_shared/BlitzMenu.h"
#include "games/larder_shared/BlitzTimes.h"

namespace larder_shared {

// The class records of the shared blitz menu and best-times dialog. A game
// with blitz screens holds one static instance in its game library; its
// table's blitz row says how they behave there.
struct BlitzClasses {
    BlitzMenu::BlitzMenuClass menu;
    BlitzTimes::BlitzTimesClass times;
};

} // namespace larder_shared
