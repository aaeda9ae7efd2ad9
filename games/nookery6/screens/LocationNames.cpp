/*
 * Keeps one shared list of the locations' display names, filled from the game's texts on first
 * need, and builds each location's keys from it. The list is either empty or complete, so one test
 * for empty is enough before indexing it.
 */
#include "games/nookery6/screens/LocationNames.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "games/nookery6/app/Nookery6Player.h"

namespace nookery6 {

namespace {

std::vector<std::string>& displayNames()
{
    static std::vector<std::string> names;
    return names;
}

} // namespace

void loadLocationNames()
{
    std::vector<std::string>& names = displayNames();
    // Without the game's texts there is nothing to keep: a later call,
    // once they are there, fills the list.
    if (!names.empty() || !Vantor::gApplication || !Vantor::gApplication->basicProperties())
        return;
    for (int n = 1; n <= Nookery6Player::kLocations; ++n)
        names.push_back(Vantor::gameText("LOCATION_" + std::to_string(n)));
}

const std::vector<std::string>& locationDisplayNames()
{
    loadLocationNames();
    return displayNames();
}

LocationNames makeLocationNames(int location)
{
    if (location < 1 || location > Nookery6Player::kLocations)
        return {};
    loadLocationNames();
    if (displayNames().empty())
        return {};
    // Location 3 takes entry 2; if that reads "Harbor", the key and the template are "3_Harbor"
    // and the section is "scenegame_3_Harbor".
    const std::string key = std::to_string(location) + "_" + displayNames()[static_cast<std::size_t>(location - 1)];
    return {key, key, "scenegame_" + key};
}

} // namespace nookery6
