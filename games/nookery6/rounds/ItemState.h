#pragma once
#include "games/nookery6/rounds/FindableItem.h"

namespace nookery6 {

// What the round base reads and writes of a play-field item: whether it
// still answers clicks, whether it has been found, and its kind (0
// "pocket", 1 "ambient", 2 "normal" ...).
inline bool itemAnswersClicks(const FindableItem&) { return true; }
inline bool itemFound(const FindableItem&) { return false; }
inline int itemType(const FindableItem&) { return 2; }
inline void setItemType(FindableItem&, int) {}

} // namespace nookery6
