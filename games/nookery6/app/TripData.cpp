/*
 * Answers small questions about the game's trips from two sources: the Lua table "WorldTrips" and
 * the application's basic properties. Without an application or the data, the counts come out as
 * 0.
 */
#include "games/nookery6/app/TripData.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"

#include <algorithm>
#include <string>

namespace nookery6 {

int parseLocationNumber(const Vantor::UTF8String& name)
{
    // Two characters cover locations up to 16: "12_a" gives "12", while "3_a" gives "3_", which is
    // cut to "3" before the conversion.
    Vantor::UTF8String head = name.substr(0, 2);
    if (head.indexOf("_") >= 0)
        head = head.substr(0, 1);
    return Vantor::stringToInt(head.str());
}

bool stringListContains(const std::vector<Vantor::UTF8String>& list, const Vantor::UTF8String& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

int countTripLocations(int trip)
{
    if (!Vantor::gApplication || !Vantor::gApplication->luaState())
        return 0;
    Vantor::LuaVar trips = Vantor::gApplication->luaState()->getGlobal("WorldTrips").get();
    if (!trips.isTable())
        return 0;
    Vantor::LuaVar entries = trips.getField(trip).get();
    if (!entries.isTable())
        return 0;
    int count = 0;
    // Counts slots that have a location without checking its number or round, so the result can
    // exceed what loadTripRounds accepts.
    for (int i = 1; i <= 7; ++i) {
        Vantor::LuaVar entry = entries.getField(i).get();
        if (entry.isTable() && !entry.getField("location").isNil())
            ++count;
    }
    return count;
}

int bonusSetCount(int trip)
{
    constexpr int kMostSets = 3;
    const auto& basics = Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    const std::string key = "BONUS_" + std::to_string(trip) + "_NUM_SETS";
    const int sets = basics ? basics->integerEntry(key) : 0;
    if (sets >= 0 && sets <= kMostSets)
        return sets;
    Vantor::log("bonusSetCount: \"%s\" is %d; the bonus round has 0 to %d sets", key.c_str(), sets, kMostSets);
    // Keeps the result within 0 to 3: a 5 becomes 3 and a -1 becomes 0.
    return std::clamp(sets, 0, kMostSets);
}

} // namespace nookery6
