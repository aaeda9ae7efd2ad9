#pragma once
#include "games/nookery_shared/QuitQuestion.h"

namespace nookery5 {

// Opens the quit question over the current screen (during a transition,
// over the scene being entered), unless it is open there already; Yes sends
// the close request. The main menu's quit button asks it; closing the
// window asks nothing. The game's row of the shared rules says how.
inline void askQuitQuestion() { nookery_shared::askQuitQuestion(); }

} // namespace nookery5
