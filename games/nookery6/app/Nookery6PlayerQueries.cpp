// The operations of Nookery6Player that compute over its saved fields.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/TripData.h"

#include <algorithm>

namespace nookery6 {

using Vantor::UTF8String;

namespace {

// One kind of special item, recognised by text inside the item's name. The per-location count and
// the all-found test use separate markers, so the two can match different names.
struct SpecialKind {
    int kind;
    // Any of these marks a name of the kind when counting one location.
    std::vector<const char*> countMarkers;
    // The marker and the total of the all-found test.
    const char* allMarker;
    int total;
};

// The short markers are tails of the longer ones: "eter" is found in "thermometer". For kind 13, a
// "pointer" adds to a location's count but not to the all-found count, where "nsor" matches
// "proximitysensor".
const SpecialKind kSpecialKinds[] = {
    {4, {"hint"}, "hint", 64},   {5, {"thermometer"}, "eter", 32},
    {9, {"camera"}, "mera", 48}, {10, {"suitcase"}, "case", 48},
    {11, {"stamp"}, "tamp", 16}, {13, {"pointer", "spinner", "animator", "proximitysensor"}, "nsor", 32},
};

// Gives a pointer into the static table, or null for a kind not listed; the callers turn null into
// 0 or false.
const SpecialKind* findKind(int kind)
{
    for (const SpecialKind& entry : kSpecialKinds)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

bool contains(const UTF8String& name, const char* marker)
{
    return !name.empty() && name.str().find(marker) != std::string::npos;
}

} // namespace

bool Nookery6Player::isLocation(int location, const char* caller)
{
    if (location >= 1 && location <= kLocations)
        return true;
    Vantor::log("Nookery6Player::%s: location %d is outside 1-%d", caller, location, kLocations);
    return false;
}

// Maps 1-based numbers to a cell with the round running fastest: location 3, round 2 gives 2 * 5 +
// 1 = 11, and location 16, round 5 gives the last cell, 79. Callers must test for -1 before
// indexing.
int Nookery6Player::scoreCell(int location, int round, const char* caller)
{
    if (location >= 1 && location <= kLocations && round >= 1 && round <= kRounds)
        return (location - 1) * kRounds + (round - 1);
    Vantor::log("Nookery6Player::%s: location %d, round %d is outside the grid", caller, location, round);
    return -1;
}

// Extends the score cell by position: location 3, round 2, position 4 gives 11 * 15 + 3 = 168. The
// position is tested first and returns at once, so a bad call logs one line, not two.
int Nookery6Player::itemCell(int location, int round, int position, const char* caller)
{
    if (position < 1 || position > kPositions) {
        Vantor::log("Nookery6Player::%s: position %d is outside 1-%d", caller, position, kPositions);
        return -1;
    }
    int cell = scoreCell(location, round, caller);
    return cell < 0 ? -1 : cell * kPositions + (position - 1);
}

// Keeps the best score: a 7 after a 10 changes nothing. Cells start at 0, so a zero or negative
// score doesn't replace an unplayed one.
void Nookery6Player::setRoundScore(int location, int round, int score)
{
    int cell = scoreCell(location, round, "setRoundScore");
    if (cell >= 0 && score > roundScore[cell])
        roundScore[cell] = score;
}

// Returns -1 for a cell outside the grid, which keeps it apart from the 0 of a round without a
// score.
int Nookery6Player::getRoundScore(int location, int round) const
{
    int cell = scoreCell(location, round, "getRoundScore");
    return cell < 0 ? -1 : roundScore[cell];
}

// Ranges from 0 to kAllRounds, as each grid cell counts once when its score reaches kDoneScore.
int Nookery6Player::countDoneRounds() const
{
    return static_cast<int>(
        std::count_if(roundScore.begin(), roundScore.end(), [](int score) { return score >= kDoneScore; }));
}

// Finds the highest-numbered round with a score above 0, not the one played last: scores in rounds
// 1 and 3 give 3, whichever came later. The result is -1 both for a bad location and for one with
// no score.
int Nookery6Player::lastScoredRound(int location) const
{
    if (!isLocation(location, "lastScoredRound"))
        return -1;
    for (int round = kRounds; round >= 1; --round)
        if (roundScore[(location - 1) * kRounds + (round - 1)] > 0)
            return round;
    return -1;
}

// Works on the lists that loadTripRounds filled, so those must belong to the current trip. Each
// listed round has to reach kDoneScore, and the trip's bonus round must not be done yet.
bool Nookery6Player::isBonusRoundDue() const
{
    // Without this, an empty trip would pass the loop below with no unfinished round and count as
    // complete.
    if (tripLocations.empty())
        return false;
    for (std::size_t i = 0; i < tripLocations.size() && i < tripRounds.size(); ++i) {
        int cell = scoreCell(tripLocations[i], tripRounds[i], "isBonusRoundDue");
        if (cell < 0 || roundScore[cell] < kDoneScore)
            return false;
    }
    // The last trip needs its own test: isBonusRoundCompleted(16) is false, which would otherwise
    // make a bonus round due.
    if (currentTrip == kTrips)
        return false;
    return !isBonusRoundCompleted(currentTrip);
}

bool Nookery6Player::isBonusRoundCompleted(int trip) const
{
    return trip >= 1 && trip <= kBonusTrips && bonusRoundCompleted[trip - 1];
}

void Nookery6Player::setBonusRoundCompleted(int trip, bool done)
{
    if (trip >= 1 && trip <= kBonusTrips)
        bonusRoundCompleted[trip - 1] = done;
    else
        Vantor::log("Nookery6Player::setBonusRoundCompleted: trip %d has no bonus round", trip);
}

void Nookery6Player::setRoundGroupItem(int location, int round, int position, const UTF8String& name)
{
    int cell = itemCell(location, round, position, "setRoundGroupItem");
    if (cell >= 0)
        roundGroupItems[cell] = name;
}

// A bad position reads as "empty", the same text an unfilled cell holds, so callers can't tell the
// two apart except by the log.
UTF8String Nookery6Player::getRoundGroupItem(int location, int round, int position) const
{
    int cell = itemCell(location, round, position, "getRoundGroupItem");
    return cell < 0 ? UTF8String("empty") : roundGroupItems[cell];
}

// Looks at position 1 alone, so a group counts as present only once its first position is filled.
bool Nookery6Player::hasRoundGroupItems(int location, int round) const
{
    int cell = itemCell(location, round, 1, "hasRoundGroupItems");
    return cell >= 0 && roundGroupItems[cell].str() != "empty";
}

// Searches from the last scored round down to round 1, so a name present in rounds 2 and 4 gives
// 4. Rounds above the last scored one are not searched, even if they hold items.
int Nookery6Player::findRoundOfGroupItem(int location, const UTF8String& name) const
{
    int last = lastScoredRound(location);
    // A bad location makes last -1 and the loop never starts, which is why the cell can be
    // computed below without scoreCell.
    for (int round = last; round >= 1; --round)
        for (int position = 1; position <= kPositions; ++position)
            if (roundGroupItems[((location - 1) * kRounds + (round - 1)) * kPositions + (position - 1)] == name)
                return round;
    return -1;
}

// Appends without looking for the name first; a name added twice counts twice in the counts below.
void Nookery6Player::addSpecialItemFound(int location, const UTF8String& name)
{
    if (isLocation(location, "addSpecialItemFound"))
        specialItemsFound[location - 1].push_back(name);
}

int Nookery6Player::countSpecialItemsFound(int location, int kind) const
{
    const SpecialKind* entry = findKind(kind);
    if (!entry || !isLocation(location, "countSpecialItemsFound"))
        return 0;
    const auto& list = specialItemsFound[location - 1];
    return static_cast<int>(std::count_if(list.begin(), list.end(), [entry](const UTF8String& name) {
        // A name with several markers still counts once, since one match is enough.
        return std::any_of(entry->countMarkers.begin(), entry->countMarkers.end(),
                           [&name](const char* marker) { return contains(name, marker); });
    }));
}

bool Nookery6Player::hasFoundAllOfKind(int kind) const
{
    const SpecialKind* entry = findKind(kind);
    if (!entry)
        return false;
    int count = 0;
    for (const auto& list : specialItemsFound)
        count += static_cast<int>(std::count_if(
            list.begin(), list.end(), [entry](const UTF8String& name) { return contains(name, entry->allMarker); }));
    // Tests for equality over all locations together: kind 4 needs exactly 64 names containing
    // "hint", however they are spread.
    return count == entry->total;
}

bool Nookery6Player::hasFoundAllSpecialItems() const
{
    return std::all_of(std::begin(kSpecialKinds), std::end(kSpecialKinds),
                       [this](const SpecialKind& entry) { return hasFoundAllOfKind(entry.kind); });
}

// Setting appends one entry and clearing removes at most the first match, so a name set twice
// needs two clears. Clearing an absent name does nothing.
void Nookery6Player::setUniqueItemFound(int location, const UTF8String& name, bool found)
{
    if (!isLocation(location, "setUniqueItemFound"))
        return;
    auto& list = uniqueItemsFound[location - 1];
    if (found) {
        list.push_back(name);
        return;
    }
    auto at = std::find(list.begin(), list.end(), name);
    if (at != list.end())
        list.erase(at);
}

bool Nookery6Player::isUniqueItemFound(int location, const UTF8String& name) const
{
    return isLocation(location, "isUniqueItemFound") && stringListContains(uniqueItemsFound[location - 1], name);
}

// Must run again whenever currentTrip changes, as nothing else here refreshes the lists. They are
// cleared first, so a failed load leaves them empty and isBonusRoundDue then says false.
void Nookery6Player::loadTripRounds()
{
    tripLocations.clear();
    tripRounds.clear();
    if (!Vantor::gApplication || !Vantor::gApplication->luaState())
        return;
    Vantor::LuaVar trips = Vantor::gApplication->luaState()->getGlobal("WorldTrips").get();
    Vantor::LuaVar entries = trips.isTable() ? trips.getField(currentTrip).get() : Vantor::LuaVar();
    if (!entries.isTable()) {
        Vantor::log("Nookery6Player::loadTripRounds: WorldTrips has no trip %d", currentTrip);
        return;
    }
    // Empty slots among the seven are skipped, not treated as the end, so list positions need not
    // match slot numbers.
    for (int i = 1; i <= 7; ++i) {
        Vantor::LuaVar entry = entries.getField(i).get();
        if (!entry.isTable() || entry.getField("location").isNil())
            continue;
        int location = parseLocationNumber(entry.getField("location").toUTF8String());
        double round = entry.getField("round").toNumber();
        // The round is tested as a double before the cast: a NaN fails the negated comparison, 5.5
        // passes and is cut to 5, and 6 is refused.
        if (location < 1 || location > kLocations || !(round >= 1 && round < kRounds + 1)) {
            Vantor::log("Nookery6Player::loadTripRounds: trip %d entry %d names location %d, round %g", currentTrip, i,
                        location, round);
            continue;
        }
        // Both lists grow together, so equal indexes describe the same entry.
        tripLocations.push_back(location);
        tripRounds.push_back(static_cast<int>(round));
    }
}

} // namespace nookery6
