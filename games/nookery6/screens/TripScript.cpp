/*
 * Reads the map script's trips from Lua and turns them into checked C++ values. tripEntry() looks
 * an entry up in the table, asks roundOfLocationInTrip() for its round and rejects numbers outside
 * the player's ranges. rulesForCode() needs no script: it maps a code, such as one from
 * locationCode(), to fixed rules.
 */
#include "games/nookery6/screens/TripScript.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/TripData.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

std::optional<TripEntry> tripEntry(int trip, int k)
{
    // Each level is indexed only if the one above it is a table; otherwise a default LuaVar stands
    // in, and the isTable() test on the entry ends the lookup without a log line.
    Vantor::LuaVar trips = luaGlobal("WorldTrips").get();
    Vantor::LuaVar entries = trips.isTable() ? trips.getField(trip).get() : Vantor::LuaVar();
    Vantor::LuaVar entry = entries.isTable() ? entries.getField(k).get() : Vantor::LuaVar();
    if (!entry.isTable() || entry.getField("location").isNil())
        return std::nullopt;
    TripEntry found;
    found.key = entry.getField("location").toStdString();
    found.location = parseLocationNumber(Vantor::UTF8String(found.key));
    found.round = roundOfLocationInTrip(trip, found.key);
    if (found.location < 1 || found.location > Nookery6Player::kLocations || found.round < 1
        || found.round > Nookery6Player::kRounds) {
        Vantor::log("WorldTrips: trip %d entry %d (\"%s\") gives location %d, round %d; skipped", trip, k,
                    found.key.c_str(), found.location, found.round);
        return std::nullopt;
    }
    return found;
}

std::string locationCode(int trip, const std::string& key)
{
    Vantor::LuaVar code = Vantor::callLuaGlobal(luaGlobal("isEnabled"), trip, key);
    return code.isString() ? code.toStdString() : std::string("N");
}

int roundOfLocationInTrip(int trip, const std::string& key)
{
    Vantor::LuaVar round = Vantor::callLuaGlobal(luaGlobal("roundOfLocationInTrip"), trip, key);
    // The cast below cuts fractions, so 3.7 gives 3, while -1, 1000 and NaN give 0, which
    // tripEntry() rejects as less than 1.
    const double value = round.toNumber();
    // Kept inside int's range before the cast; the callers check 1-5.
    return value >= 0.0 && value < 1000.0 ? static_cast<int>(value) : 0;
}

// A code not named here, the empty one included, falls through to the last row: playable and
// stopping the walk while undone, but never started.
CodeRules rulesForCode(const std::string& code)
{
    using Walk = CodeRules::Walk;
    using Start = CodeRules::Start;
    if (code == "D")
        return {false, Walk::Stops, Start::Never, false, 255};
    if (code == "N")
        return {false, Walk::Passes, Start::Never, false, 255};
    if (code == "A")
        return {true, Walk::StopsUndone, Start::UnlessReplaying, false, 1};
    if (code == "F")
        return {true, Walk::StopsUndone, Start::UpToHighestTrip, true, 1};
    if (code == "B")
        return {true, Walk::StopsUndone, Start::Never, false, 2};
    return {true, Walk::StopsUndone, Start::Never, false, 255};
}

} // namespace nookery6
