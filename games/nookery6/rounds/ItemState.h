#pragma once
#include "games/nookery6/rounds/FindableItem.h"

namespace nookery6 {

// What the round base reads and writes of a play-field item: whether it
// still answers clicks, whether it has been found, and its kind (0
// "pocket", 1 "ambient", 2 "normal" ...).
inline bool itemAnswersClicks(const FindableItem& item) { return item.selectable; }
inline bool itemFound(const FindableItem& item) { return item.found; }
inline int itemType(const FindableItem& item) { return item.itemType; }
inline void setItemType(FindableItem& item, int type) { item.itemType = type; }

} // namespace nookery6
