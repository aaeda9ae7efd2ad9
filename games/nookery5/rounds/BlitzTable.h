#pragma once
#include "engine/frame/players/HighScoreTable.h"

namespace nookery5 {

// The local best-time table of a story location (1-12), where the round
// stores a finished blitz and the best-times screen reads: the high-score
// table named by the location code one place on (location 1 uses "BIK",
// location 12 "COR"), as stored tables are named. A table not there yet is
// made empty, for at most 10 entries. Null (logged) for another location
// or without a high-score manager.
Vantor::HighScoreTablePtr getBlitzTable(int location);

} // namespace nookery5
