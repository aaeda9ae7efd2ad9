#pragma once
#include <string>
#include <vector>

namespace nookery6 {

// The names of location n (1-16), from its display name N (the text
// "LOCATION_" + n): the key that the map script and "WorldTrips" use, the
// template of its round scene (both n + "_" + N) and the round's resource
// section ("scenegame_" + the key).
struct LocationNames {
    std::string key;
    std::string sceneTemplate;
    std::string section;
};

// Fills the list of the 16 display names once, in location order, the
// first time it is asked for (while it is empty).
void loadLocationNames();
// The 16 display names, filled as loadLocationNames does; empty without
// the game's texts.
const std::vector<std::string>& locationDisplayNames();
// The names of location n; n outside 1-16 gives empty names.
LocationNames makeLocationNames(int location);

} // namespace nookery6
