#pragma once
#include "engine/frame/players/HighScoreTable.h"

namespace nookery6 {

// The local best-time table of location n (1-16), named by the location's
// display name; made empty (16 entries at most) on first use. Null for a
// location outside 1-16 or without a high-score manager.
Vantor::HighScoreTablePtr getBlitzTable(int location);

} // namespace nookery6
