/*
 * Finds a location's high-score table by the location's display name and sets up a new one where
 * the manager has none. The names are loaded first; while they are not available the list is
 * empty, and every location is refused with a log line.
 */
#include "games/nookery6/screens/BlitzTable.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/players/HighScoreManager.h"
#include "games/nookery6/screens/LocationNames.h"

namespace nookery6 {

namespace {

constexpr int kBlitzTableSize = 16;

} // namespace

Vantor::HighScoreTablePtr getBlitzTable(int location)
{
    loadLocationNames();
    const std::vector<std::string>& names = locationDisplayNames();
    if (location < 1 || location > static_cast<int>(names.size())) {
        Vantor::log("getBlitzTable: no location %d; no table", location);
        return nullptr;
    }
    const auto& scores = Vantor::gApplication ? Vantor::gApplication->highScoreManager() : nullptr;
    if (!scores)
        return nullptr;
    // This is a reference to the manager's own entry, so the table made below is stored there and
    // later calls get the same one.
    Vantor::HighScoreTablePtr& table = scores->getTable(names[static_cast<std::size_t>(location - 1)]);
    if (!table) {
        table = std::make_shared<Vantor::HighScoreTable>();
        table->maxEntries = kBlitzTableSize;
        table->lastScore = -1;
        table->uid = scores->uid();
    }
    return table;
}

} // namespace nookery6
