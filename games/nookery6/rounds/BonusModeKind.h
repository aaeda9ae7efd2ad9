#pragma once
#include "engine/frame/lua/LuaVar.h"

#include <string>
#include <vector>

namespace nookery6 {

// The kind of a trip's bonus mode from the scripts' "bonusTripData": the
// first entry (1-16) whose element 1 is a table with the number
// "tripOrder" equal to the trip gives its text "modeType" without the
// variant (its last two characters: "PICKING" for "PICKING_1"). Empty when
// no entry matches, and for a "modeType" that is no text or is shorter
// than two characters; entries that are no tables count as missing.
std::string bonusModeKindOf(Vantor::LuaVar bonusTripData, int trip);

// The position of kind among the bonus-mode names (exact, case-sensitive),
// -1 when none is equal. An empty kind (a trip without bonus data) has no
// position, even where the texts leave a name empty: such a trip shows no
// bonus introduction.
int bonusModeIndexOf(const std::vector<std::string>& names, const std::string& kind);

} // namespace nookery6
