/*
 * Fetches a story location's best-time table from the application's high-score manager, creating
 * it on first use. Bad locations and a missing manager end in a logged null, so callers must test
 * the result.
 */
#include "games/nookery5/rounds/BlitzTable.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/players/HighScoreManager.h"
#include "games/nookery5/rounds/LocationCodes.h"

namespace nookery5 {

namespace {
constexpr int kTableSize = 10;
}

Vantor::HighScoreTablePtr getBlitzTable(int location)
{
    std::shared_ptr<Vantor::HighScoreManager> scores =
        Vantor::gApplication ? Vantor::gApplication->highScoreManager() : nullptr;
    if (location < 1 || location > kStoryLocations || !scores) {
        Vantor::log("getBlitzTable: no table for location %d", location);
        return nullptr;
    }
    // A reference into the manager, not a copy: assigning the new table below also stores it
    // there, and the next call finds it.
    Vantor::HighScoreTablePtr& table = scores->getTable(LOCATION_CODES[static_cast<std::size_t>(location)]);
    if (!table) {
        table = std::make_shared<Vantor::HighScoreTable>();
        table->lastScore = -1;
        table->maxEntries = kTableSize;
    }
    return table;
}

} // namespace nookery5
