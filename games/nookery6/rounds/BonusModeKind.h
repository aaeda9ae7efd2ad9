#pragma once
#include "engine/frame/lua/LuaVar.h"

#include <string>

namespace nookery6 {

// The kind of a trip's bonus mode from the scripts' "bonusTripData": the
// first entry (1-16) whose element 1 is a table with the number
// "tripOrder" equal to the trip gives its text "modeType" without the
// variant (its last two characters: "PICKING" for "PICKING_1"). Empty when
// no entry matches, and for a "modeType" that is no text or is shorter
// than two characters; entries that are no tables count as missing.
std::string bonusModeKindOf(Vantor::LuaVar bonusTripData, int trip);

} // namespace nookery6
