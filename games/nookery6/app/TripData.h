#pragma once
#include "engine/frame/core/UTF8String.h"

#include <vector>

namespace nookery6 {

// The location number at the start of a location name ("3_Harbour" is 3,
// "12_Market" is 12); 0 when the name does not start with one.
int parseLocationNumber(const Vantor::UTF8String& name);

// True when an entry equals the text exactly.
bool stringListContains(const std::vector<Vantor::UTF8String>& list, const Vantor::UTF8String& text);

// How many of entries 1-7 of the Lua table WorldTrips[trip] name a
// location; 0 when the table or the trip is missing.
int countTripLocations(int trip);

// The number of sets the bonus round of a trip plays: the integer
// "BONUS_" + trip + "_NUM_SETS", 0 when missing. The console has three
// checkmarks: a value outside 0-3 is logged and kept inside.
int bonusSetCount(int trip);

} // namespace nookery6
