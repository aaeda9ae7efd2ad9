/*
 * Converts a player's progress to and from property nodes. Saving and loading meet in
 * writeProgress and readProgress, which both the player list (readProperties, writeProperties) and
 * the player's own file (readFileData, writeFileData) go through, so the two hold the same keys.
 * Plain numbers and flags are driven by two key tables, while lists have helpers for fixed lists,
 * grids and per-location name lists. The factory makes a default player first and then reads into
 * it, so what the input lacks starts from the defaults.
 */
#include "games/nookery6/app/Nookery6Player.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "games/nookery_shared/PlayerName.h"

#include <algorithm>

namespace nookery6 {

using Vantor::PropertyNode;
using Vantor::PropertyValue;
using Vantor::PropertyVector;
using Vantor::UTF8String;

namespace {

// Ties a saved key to the member it fills, so that one row serves both the writing and the reading
// loop.
struct IntKey {
    const char* key;
    int Nookery6Player::*field;
    // The range a number that indexes a list is clamped to; 0, 0 for none.
    int low, high;
};

// Adding a row here is enough to have a number saved and loaded. A number used as a list position
// needs its range here, since the other code subtracts 1 from it and indexes.
const IntKey kIntKeys[] = {
    {"CurrentTrip", &Nookery6Player::currentTrip, 1, Nookery6Player::kTrips},
    {"HighestTrip", &Nookery6Player::highestTrip, 1, Nookery6Player::kTrips},
    {"NumberHints", &Nookery6Player::numberHints, 0, 0},
    {"NumHintsLeftToFind", &Nookery6Player::numHintsLeftToFind, 0, 0},
    {"TimePlayed", &Nookery6Player::timePlayed, 0, 0},
    {"CurrentContainer", &Nookery6Player::currentContainer, 1, Nookery6Player::kLocations},
    {"CurrentRound", &Nookery6Player::currentRound, 1, Nookery6Player::kRounds},
    {"PreviousRound", &Nookery6Player::previousRound, 1, Nookery6Player::kRounds},
};

struct FlagKey {
    const char* key;
    bool Nookery6Player::*field;
};

// Flags have no hasProperty check when read: a missing key takes what getBoolean returns, not the
// value the player held.
const FlagKey kFlagKeys[] = {
    {"PlayedFirstBlitz", &Nookery6Player::playedFirstBlitz},
    {"SeenOpeningVignette", &Nookery6Player::seenOpeningVignette},
    {"SeenEndgameVignette", &Nookery6Player::seenEndgameVignette},
    {"CompletedEntireGame", &Nookery6Player::completedEntireGame},
};

void addInt(PropertyVector& vector, int value) { vector.add(std::make_shared<PropertyValue>("int", value)); }

void addText(PropertyVector& vector, const UTF8String& text)
{
    vector.add(std::make_shared<PropertyValue>("string", text.str()));
}

template <std::size_t N>
void writeInts(PropertyNode& node, const char* key, const std::array<int, N>& list)
{
    auto vector = node.addVector(key);
    for (int value : list)
        addInt(*vector, value);
}

template <std::size_t N>
void writeFlags(PropertyNode& node, const char* key, const std::array<bool, N>& list)
{
    auto vector = node.addVector(key);
    for (bool flag : list)
        vector->addBoolean(flag);
}

// Writes an empty vector under the bare key, then one vector per location with a 0-based suffix,
// so location 1 is "_0" and location 16 is "_15". The bare key carries no names, but readItemLists
// stops without it.
void writeItemLists(PropertyNode& node, const char* key,
                    const std::array<std::vector<UTF8String>, Nookery6Player::kLocations>& lists)
{
    node.addVector(key);
    for (std::size_t n = 0; n < lists.size(); ++n) {
        auto vector = node.addVector(std::string(key) + "_" + Vantor::intToString(static_cast<int>(n)));
        for (const UTF8String& name : lists[n])
            addText(*vector, name);
    }
}

// The elements of a list as texts, padded with fill to the list's length
// and cut there; the list keeps fill throughout when the key is missing.
template <class T, std::size_t N, class Convert>
void readList(const PropertyNode& node, const char* key, std::array<T, N>& list, T fill, Convert convert)
{
    list.fill(fill);
    auto vector = node.getVector(key);
    if (!vector)
        return;
    // Only reports the surplus; the loop bound below does the cutting.
    if (vector->size() > N)
        Vantor::log("Nookery6Player: \"%s\" has %zu entries, keeping %zu", key, vector->size(), N);
    for (std::size_t i = 0; i < N && i < vector->size(); ++i)
        list[i] = convert(vector->get(static_cast<long>(i)).get());
}

int toInt(const Vantor::AbstractProperty* item) { return Vantor::stringToInt(Vantor::propertyToString(item)); }

bool toFlag(const Vantor::AbstractProperty* item) { return Vantor::propertyToBoolean(item); }

// Fills cells in writing order from the vector; cells beyond it keep their
// value, elements beyond the cells are ignored.
template <class Cells, class Convert>
void readGrid(const PropertyNode& node, const char* key, Cells& cells, Convert convert)
{
    auto vector = node.getVector(key);
    if (!vector)
        return;
    // The smaller size bounds both sides. The game's grids have 1200 item names (16 * 5 * 15) and
    // 80 scores (16 * 5).
    std::size_t count = std::min(cells.size(), vector->size());
    for (std::size_t i = 0; i < count; ++i)
        cells[i] = convert(vector->get(static_cast<long>(i)).get());
}

// Clears all locations before looking for the key, so names from an earlier read don't linger or
// double. A missing numbered vector leaves just that location empty.
void readItemLists(const PropertyNode& node, const char* key,
                   std::array<std::vector<UTF8String>, Nookery6Player::kLocations>& lists)
{
    for (auto& list : lists)
        list.clear();
    if (!node.hasProperty(key))
        return;
    for (std::size_t n = 0; n < lists.size(); ++n) {
        auto vector = node.getVector(std::string(key) + "_" + Vantor::intToString(static_cast<int>(n)));
        if (!vector)
            continue;
        for (const Vantor::PropertyPtr& element : vector->elements())
            lists[n].emplace_back(Vantor::propertyToString(element.get()));
    }
}

} // namespace

Nookery6Player::Nookery6Player(const UTF8String& name) { m_name = nookery_shared::cleanPlayerName(name); }

// A null node leaves the player as it is.
void Nookery6Player::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    AbstractPlayer::readProperties(node);
    // Runs after the base class has read, so that the cleaning applies to the name that reading
    // leaves in m_name.
    m_name = nookery_shared::cleanPlayerName(m_name);
    readProgress(*node);
}

void Nookery6Player::writeProperties(PropertyNode& node) const
{
    AbstractPlayer::writeProperties(node);
    // Set after the base class has written, so this name is the one that stands when the node is
    // finished.
    node.setTypeName(kTypeName);
    writeProgress(node);
}

// Progress alone goes into the player's file; neither the base class's properties nor the type
// name is written here.
void Nookery6Player::writeFileData(PropertyNode& node) const { writeProgress(node); }

void Nookery6Player::readFileData(const PropertyNode& node) { readProgress(node); }

void Nookery6Player::writeProgress(PropertyNode& node) const
{
    for (const IntKey& key : kIntKeys)
        node.addValue(std::make_unique<PropertyValue>(key.key, Vantor::intToString(this->*key.field), true));
    for (const FlagKey& key : kFlagKeys)
        node.addValue(std::make_unique<PropertyValue>(key.key, this->*key.field ? "true" : "false", true));
    writeInts(node, "BlitzBestTime", blitzBestTime);
    writeFlags(node, "BonusRoundCompleted", bonusRoundCompleted);
    writeInts(node, "BlitzLocationCompleted", blitzLocationCompleted);
    writeFlags(node, "GotTrophy", gotTrophy);
    writeInts(node, "GotTrophyWhere", gotTrophyWhere);
    auto items = node.addVector("RoundGroupItems");
    for (const UTF8String& name : roundGroupItems)
        addText(*items, name);
    writeFlags(node, "SeenTrophy", seenTrophy);
    writeFlags(node, "SeenTutorial", seenTutorial);
    writeItemLists(node, "SpecialItemsFound", specialItemsFound);
    writeItemLists(node, "UniqueItemsFound", uniqueItemsFound);
    writeInts(node, "RoundScore", roundScore);
}

// Missing keys are treated in three ways: numbers keep their held value, fixed lists go back to
// their fill value, and the two grids keep their cells. This matters when a second read lands on a
// player that is already filled, as with the list followed by the file.
void Nookery6Player::readProgress(const PropertyNode& node)
{
    for (const IntKey& key : kIntKeys) {
        // A missing number keeps what the profile holds.
        if (!node.hasProperty(key.key))
            continue;
        int value = Vantor::stringToInt(node.getText(key.key));
        // A row with equal bounds, such as NumberHints with 0 and 0, skips the range test. With 1
        // to 16, a CurrentTrip of 20 is logged and becomes 16.
        if (key.low < key.high && (value < key.low || value > key.high)) {
            Vantor::log("Nookery6Player: \"%s\" %d is outside %d-%d", key.key, value, key.low, key.high);
            value = std::clamp(value, key.low, key.high);
        }
        this->*key.field = value;
    }
    for (const FlagKey& key : kFlagKeys)
        this->*key.field = node.getBoolean(key.key);
    readList(node, "BlitzBestTime", blitzBestTime, kNoTime, toInt);
    readList(node, "BonusRoundCompleted", bonusRoundCompleted, false, toFlag);
    readList(node, "BlitzLocationCompleted", blitzLocationCompleted, 0, toInt);
    readList(node, "GotTrophy", gotTrophy, false, toFlag);
    // An invalid location becomes -1, the list's default, and is not clamped: 17 turned into 16
    // would name a place the trophy was not found in.
    readList(node, "GotTrophyWhere", gotTrophyWhere, -1, [](const Vantor::AbstractProperty* item) {
        int where = toInt(item);
        return where >= 1 && where <= kLocations ? where : -1;
    });
    // Read as a grid, so a short vector leaves the remaining cells alone and the vector keeps its
    // full size, which the cell arithmetic relies on.
    readGrid(node, "RoundGroupItems", roundGroupItems,
             [](const Vantor::AbstractProperty* item) { return UTF8String(Vantor::propertyToString(item)); });
    readList(node, "SeenTrophy", seenTrophy, false, toFlag);
    readList(node, "SeenTutorial", seenTutorial, false, toFlag);
    readItemLists(node, "SpecialItemsFound", specialItemsFound);
    readItemLists(node, "UniqueItemsFound", uniqueItemsFound);
    readGrid(node, "RoundScore", roundScore, toInt);
}

std::shared_ptr<Vantor::BaseObject> Nookery6Player::_Factory::createFromLua(const Vantor::LuaVar& table)
{
    auto player = std::make_shared<Nookery6Player>();
    player->readLua(table);
    return player;
}

// If the property yields no node, readProperties returns at once and the caller still gets a
// player with default values.
std::shared_ptr<Vantor::BaseObject> Nookery6Player::_Factory::createFromProperty(const Vantor::PropertyPtr& property)
{
    auto player = std::make_shared<Nookery6Player>();
    player->readProperties(Vantor::asPropertyNode(property));
    return player;
}

std::shared_ptr<Vantor::SharedFactory> Nookery6Player::_Factory::makeShared() { return std::make_shared<_Factory>(); }

} // namespace nookery6
