#pragma once
#include <optional>
#include <string>

namespace nookery6 {

// What the map script says about trips and locations: the table
// "WorldTrips" and the queries "isEnabled" and "roundOfLocationInTrip".

// One entry of a trip that names a playable location: its key, number
// (1-16) and the round (1-5) the trip plays there.
struct TripEntry {
    std::string key;
    int location = 0;
    int round = 0;
};

// Entry k of "WorldTrips"[trip]. Empty when the entry has no "location",
// and also (logged) when the location is outside 1-16 or the round outside
// 1-5: such an entry counts as one without a location.
std::optional<TripEntry> tripEntry(int trip, int k);

// "isEnabled" (trip, key): the location's one-letter code. An answer that
// is not a text (the function missing or failing) reads as "N".
std::string locationCode(int trip, const std::string& key);
// "roundOfLocationInTrip" (trip, key) as an integer; 0 when it gives none.
int roundOfLocationInTrip(int trip, const std::string& key);

// How the map treats a location code.
struct CodeRules {
    enum class Walk {
        // The walk to the next trip stops here in any case.
        Stops,
        // Passed over.
        Passes,
        // Stops while the location's round is not done.
        StopsUndone,
    };
    enum class Start {
        Never,
        // Unless a round is being replayed, while its round is not done.
        UnlessReplaying,
        // While the trip is at most the highest trip, and its round not done.
        UpToHighestTrip,
    };
    bool playable;
    Walk walk;
    Start start;
    bool countsForStar;
    int roundMode;
};
CodeRules rulesForCode(const std::string& code);

} // namespace nookery6
