// Feeds arbitrary trip data, as a map script may define it, to the map's
// and the profile's readers: "WorldTrips" entries whose location texts and
// rounds come from the bytes, and the answers of "isEnabled" and "roundOfLocationInTrip"
// (texts and numbers of any size, NaN and infinities included).
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/TripData.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/TripScript.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

class FuzzApplication : public Vantor::ApplicationCore {};

// Takes bytes off the front of the input.
struct Input {
    const uint8_t* data;
    size_t size;

    std::string text()
    {
        const size_t length = size ? data[0] % 8 : 0;
        const size_t take = std::min(length, size ? size - 1 : 0);
        std::string out(reinterpret_cast<const char*>(size ? data + 1 : data), take);
        skip(size ? take + 1 : 0);
        return out;
    }
    double number()
    {
        double value = 0.0;
        if (size >= sizeof value)
            std::memcpy(&value, data, sizeof value);
        skip(std::min(size, sizeof value));
        return value;
    }
    void skip(size_t n)
    {
        data += n;
        size -= n;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::shared_ptr<FuzzApplication> app = [] {
        auto made = std::make_shared<FuzzApplication>();
        Vantor::gApplication = made;
        made->createLuaState();
        return made;
    }();
    const std::shared_ptr<Vantor::LuaState>& lua = app->luaState();
    lua->runString("WorldTrips = { {}, {} } answers = {} numbers = {}"
                   "function isEnabled(trip, key) return answers[key] end "
                   "function roundOfLocationInTrip(trip, key) return numbers[key] end");
    Input in{data, size};
    Vantor::LuaVar trips = lua->getGlobal("WorldTrips").get();
    Vantor::LuaVar answers = lua->getGlobal("answers").get();
    Vantor::LuaVar numbers = lua->getGlobal("numbers").get();
    for (int trip = 1; trip <= 2 && in.size; ++trip) {
        for (int k = 1; k <= 7 && in.size; ++k) {
            const std::string key = in.text();
            Vantor::LuaVar entry = trips.getField(trip).get();
            entry.getField(k).createTable();
            entry.getField(k).get().getField("location").set(key);
            answers.getField(key.c_str()).set(in.text());
            const double number = in.number();
            numbers.getField(key.c_str()).set(number);
            entry.getField(k).get().getField("round").set(number);
        }
    }
    nookery6::Nookery6Player player;
    // The profile's own reading of the trip: its locations and rounds index
    // the score grid when the bonus round is asked for.
    for (int trip = 1; trip <= 2; ++trip) {
        nookery6::countTripLocations(trip);
        player.currentTrip = trip;
        player.loadTripRounds();
        player.isBonusRoundDue();
    }
    for (int trip = 1; trip <= 2; ++trip) {
        for (int k = 1; k <= 8; ++k) {
            if (std::optional<nookery6::TripEntry> entry = nookery6::tripEntry(trip, k)) {
                nookery6::rulesForCode(nookery6::locationCode(trip, entry->key));
                player.getRoundScore(entry->location, entry->round);
                nookery6::SceneMap::isRoundDone(player, entry->key, entry->round);
            }
        }
    }
    return 0;
}
