#pragma once
#include <cstdint>

namespace sprite {
class DialogSprite;
}

namespace larder2 {

// The looks of one row of an upgrade list, the same on the upgrades screen
// and in shop 12: the row button "btnupgrade" + row shows cell 0 up, 1
// disabled, 2 over and 3 down; its options "upgrade" + row + "-" + 1..3
// show cell 0 up and over, 1 disabled and 2 down, and are hidden until
// their row is looked at.
void setUpgradeRowLooks(sprite::DialogSprite& dialog, int32_t row);

} // namespace larder2
