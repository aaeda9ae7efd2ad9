/*
 * Keeps one player's progress and carries it to and from the saved property tree. readProperties
 * and writeProperties deal with the base fields, then pass the node to readProgress and
 * writeProgress, which have to agree on each key and on the row order of the tables. Locations,
 * rounds and containers are numbered from 1 in the keys and in the query methods, but from 0 in
 * the arrays. The queries answer from those same arrays and treat a number out of range as not
 * found.
 */
#include "games/nookery5/app/Nookery5Player.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "games/nookery_shared/PlayerName.h"

#include <algorithm>
#include <memory>
#include <string>

namespace nookery5 {

using Vantor::intToString;
using Vantor::PropertyNode;
using Vantor::PropertyValue;
using Vantor::PropertyVector;

namespace {

// A scalar of the node as a number; 0 when the node or the value is missing
// or the child is no value.
int readInt(const PropertyNode* node, const std::string& key)
{
    // Accepting a null node lets readProgress pass the result of getNode straight in, without
    // testing each child first.
    return node ? Vantor::stringToInt(Vantor::propertyToString(node->getValue(key).get())) : 0;
}

// The true flag sets these scalars apart from the vector cells below, which are added without it.
void addUntyped(PropertyNode& node, const std::string& key, int value)
{
    node.add(std::make_shared<PropertyValue>(key, value, true));
}

// The table's cells in order, each as an "Integer" named "int".
template <class Cells>
void writeVector(PropertyNode& node, const char* key, const Cells& cells)
{
    // All elements share one name, so a cell is known by its position alone. A bool cell is stored
    // as 0 or 1.
    auto vector = node.addVector(key);
    for (const auto& cell : cells)
        vector->add(std::make_shared<PropertyValue>("int", static_cast<int>(cell)));
}

// Reads a vector into cells by position when the node has it: elements
// beyond the cells are ignored, cells beyond the elements keep their value.
template <class Cells, class Convert>
void readVector(const PropertyNode& node, const char* key, Cells& cells, Convert convert)
{
    auto vector = node.getVector(key);
    if (!vector)
        return;
    // With 12 cells and 5 stored elements, 5 are read and the last 7 cells keep their values; with
    // 20 stored elements the last 8 are ignored.
    const std::size_t count = std::min(cells.size(), vector->size());
    for (std::size_t i = 0; i < count; ++i)
        cells[i] = convert(Vantor::stringToInt(Vantor::propertyToString(vector->get(static_cast<long>(i)).get())));
}

// A table of rows read row after row, as it is written.
template <class T, std::size_t Rows, std::size_t Columns, class Convert>
void readGrid(const PropertyNode& node, const char* key, std::array<std::array<T, Columns>, Rows>& table,
              Convert convert)
{
    // The flat copy starts with the table's present contents, not with zeros. If the stored vector
    // is short or missing, the cells it does not reach are copied back unchanged.
    std::array<T, Rows * Columns> flat{};
    for (std::size_t r = 0; r < Rows; ++r)
        std::copy(table[r].begin(), table[r].end(), flat.begin() + static_cast<long>(r * Columns));
    readVector(node, key, flat, convert);
    // Row r begins at r * Columns, so with 3 columns the seventh element (index 6) lands in the
    // third row, first column.
    for (std::size_t r = 0; r < Rows; ++r)
        std::copy_n(flat.begin() + static_cast<long>(r * Columns), Columns, table[r].begin());
}

template <class T, std::size_t Rows, std::size_t Columns>
void writeGrid(PropertyNode& node, const char* key, const std::array<std::array<T, Columns>, Rows>& table)
{
    // Rows are appended whole and in order, which is the layout readGrid expects.
    std::vector<T> flat;
    for (const auto& row : table)
        flat.insert(flat.end(), row.begin(), row.end());
    writeVector(node, key, flat);
}

// The two tests differ for values other than 0 and 1: a stored 2 is false for isOne but true for
// isNotZero. readProgress chooses one per table, so exchanging them changes how such files load.
bool isOne(int n) { return n == 1; }
bool isNotZero(int n) { return n != 0; }
int asIs(int n) { return n; }

int clamped(int value, int low, int high) { return std::clamp(value, low, high); }

// Turns a number counted from 1 into a pointer to its cell: 1 gives index 0 and N gives index N -
// 1. Numbers below 1 or above N give null, so callers must test the pointer before using it.
template <class T, std::size_t N>
T* cell(std::array<T, N>& table, int number)
{
    return number >= 1 && number <= static_cast<int>(N) ? &table[static_cast<std::size_t>(number - 1)] : nullptr;
}

template <class T, std::size_t N>
const T* cell(const std::array<T, N>& table, int number)
{
    return number >= 1 && number <= static_cast<int>(N) ? &table[static_cast<std::size_t>(number - 1)] : nullptr;
}

// Takes a table of rows of flags; a single row, like collectablesFound, has to be counted
// directly.
template <class Table>
int countSet(const Table& table)
{
    int count = 0;
    for (const auto& row : table)
        count += static_cast<int>(std::count(row.begin(), row.end(), true));
    return count;
}

} // namespace

std::array<std::array<std::array<int, Nookery5Player::kRequests>, Nookery5Player::kRounds>, Nookery5Player::kLocations>
Nookery5Player::filledGroups()
{
    // The braces would leave zeros; each cell is then set to -1, so that a search for group 0 does
    // not match an unfilled request.
    std::array<std::array<std::array<int, kRequests>, kRounds>, kLocations> groups{};
    for (auto& location : groups)
        for (auto& round : location)
            round.fill(-1);
    return groups;
}

std::array<int, Nookery5Player::kLocations> Nookery5Player::filledTimes()
{
    std::array<int, kLocations> times{};
    times.fill(kNoTime);
    return times;
}

// The name goes through the same cleaning here as after a load, so both ways of making a player
// follow one rule.
Nookery5Player::Nookery5Player(const Vantor::UTF8String& name) { m_name = nookery_shared::cleanPlayerName(name); }

void Nookery5Player::readProperties(const PropertyNode* node)
{
    // A null node leaves the player exactly as it was, including the base fields.
    if (!node)
        return;
    AbstractPlayer::readProperties(node);
    // Has to follow the base read, which may have replaced m_name.
    m_name = nookery_shared::cleanPlayerName(m_name);
    readProgress(*node);
}

void Nookery5Player::writeProperties(PropertyNode& node) const
{
    AbstractPlayer::writeProperties(node);
    // Set after the base call, so that the game's type name is the one that stands. It is the name
    // the player's creator is registered under.
    node.setTypeName(kTypeName);
    writeProgress(node);
}

// Each key written here is read back by name in readProgress, so a key changed in one method must
// be changed in the other, and files already saved would lose that value.
void Nookery5Player::writeProgress(PropertyNode& node) const
{
    addUntyped(node, "CURRENT_CONTAINER", currentContainer);
    addUntyped(node, "CURRENT_ROUND", currentRound);
    addUntyped(node, "PREVIOUS_ROUND", previousRound);
    addUntyped(node, "BLITZ_ONLINE", blitzOnline ? 1 : 0);
    writeVector(node, "BlitzTimes", blitzTimes);
    writeVector(node, "OpenedContainer", openedContainer);
    writeGrid(node, "CamerasFound", camerasFound);
    writeVector(node, "CollectablesFound", collectablesFound);
    writeGrid(node, "ExplodablesFound", explodablesFound);
    writeVector(node, "TrophiesFound", trophiesFound);
    writeGrid(node, "HintsFound", hintsFound);
    // The number sits in a child node of the same name, not directly on the player's node.
    addUntyped(*node.addNode("NumHints", "NumHints"), "NumHints", numHints);
    for (int l = 1; l <= kLocations; ++l)
        for (int r = 1; r <= kRounds; ++r) {
            // One node per pair of location and round: "GroupIDByRqst_1" in "Locale_1:Round_2"
            // holds requestGroups[0][1][0].
            auto groups = node.addNode("Locale_" + intToString(l) + ":Round_" + intToString(r), "ItemIDsByRequest");
            for (int q = 1; q <= kRequests; ++q)
                addUntyped(*groups, "GroupIDByRqst_" + intToString(q), requestGroups[l - 1][r - 1][q - 1]);
        }
    for (int l = 1; l <= kLocations; ++l) {
        auto scores = node.addNode("ScoreByLocation_" + intToString(l), "RoundScoreByLocation");
        for (int r = 1; r <= kRounds; ++r)
            addUntyped(*scores, "Location_" + intToString(l) + "_Round_" + intToString(r), roundScores[l - 1][r - 1]);
    }
    for (int l = 1; l <= kLocations; ++l) {
        // These nodes use "ScoreByLocat_" while the scores above use "ScoreByLocation_". The keys
        // inside are the same in both, so the node's name is what keeps stars and scores apart.
        auto stars = node.addNode("ScoreByLocat_" + intToString(l), "StarShownByLocation");
        for (int r = 1; r <= kRounds; ++r)
            addUntyped(*stars, "Location_" + intToString(l) + "_Round_" + intToString(r),
                       starShown[l - 1][r - 1] ? 1 : 0);
    }
    auto bonus = node.addNode("bonusroundcompleted", "BonusRoundCompleted");
    for (std::size_t i = 0; i < bonusRoundCompleted.size(); ++i)
        addUntyped(*bonus, "brc_" + intToString(static_cast<int>(i) + 1), bonusRoundCompleted[i] ? 1 : 0);
    auto trophies = node.addNode("seentrophy", "SeenTrophy");
    for (std::size_t n = 0; n < seenTrophy.size(); ++n)
        addUntyped(*trophies, "seentrophy_" + intToString(static_cast<int>(n) + 1), seenTrophy[n] ? 1 : 0);
    auto tutorials = node.addNode("seentutorial", "SeenTutorial");
    for (std::size_t n = 0; n < seenTutorial.size(); ++n)
        addUntyped(*tutorials, "seentutorial_" + intToString(static_cast<int>(n) + 1), seenTutorial[n] ? 1 : 0);
    for (int l = 1; l <= kLocations; ++l) {
        // These lists vary in length, so the size is stored before the elements. Elements count
        // from 0, unlike the other keys: a list of 7 and 9 at location 1 gives "VectorSize_1" 2,
        // "VElement_0" 7 and "VElement_1" 9.
        const std::vector<int>& found = uniqueFound[static_cast<std::size_t>(l - 1)];
        auto unique = node.addNode("LocationUniqueFound_" + intToString(l), "UniqueFound");
        addUntyped(*unique, "VectorSize_" + intToString(l), static_cast<int>(found.size()));
        for (std::size_t k = 0; k < found.size(); ++k)
            addUntyped(*unique, "VElement_" + intToString(static_cast<int>(k)), found[k]);
    }
    for (int l = 1; l <= kLocations; ++l) {
        auto therms = node.addNode("ThermsByLocation_" + intToString(l), "ThermometerFound");
        for (int k = 1; k <= 2; ++k)
            addUntyped(*therms, "thermfound_" + intToString(k), thermometersFound[l - 1][k - 1] ? 1 : 0);
    }
}

// Missing data is treated in two ways: a missing vector or table leaves its cells as they are,
// while a missing single value is read as 0 and replaces what was there.
void Nookery5Player::readProgress(const PropertyNode& node)
{
    // A missing value reads as 0 and becomes 1, and one above the limit becomes the limit, so
    // these three numbers always fit an index of number - 1.
    currentContainer = clamped(readInt(&node, "CURRENT_CONTAINER"), 1, kContainers);
    currentRound = clamped(readInt(&node, "CURRENT_ROUND"), 1, kRounds);
    previousRound = clamped(readInt(&node, "PREVIOUS_ROUND"), 1, kRounds);
    blitzOnline = readInt(&node, "BLITZ_ONLINE") == 1;
    readVector(node, "BlitzTimes", blitzTimes, asIs);
    readVector(node, "OpenedContainer", openedContainer, isOne);
    readGrid(node, "CamerasFound", camerasFound, isNotZero);
    readVector(node, "CollectablesFound", collectablesFound, isOne);
    readGrid(node, "ExplodablesFound", explodablesFound, isNotZero);
    readVector(node, "TrophiesFound", trophiesFound, isOne);
    readGrid(node, "HintsFound", hintsFound, isOne);
    numHints = readInt(node.getNode("NumHints").get(), "NumHints");
    for (int l = 1; l <= kLocations; ++l)
        for (int r = 1; r <= kRounds; ++r) {
            auto groups = node.getNode("Locale_" + intToString(l) + ":Round_" + intToString(r));
            for (int q = 1; q <= kRequests; ++q)
                requestGroups[l - 1][r - 1][q - 1] = readInt(groups.get(), "GroupIDByRqst_" + intToString(q));
        }
    for (int l = 1; l <= kLocations; ++l) {
        auto scores = node.getNode("ScoreByLocation_" + intToString(l));
        // Both nodes are fetched before the round loop because they share the inner key.
        auto stars = node.getNode("ScoreByLocat_" + intToString(l));
        for (int r = 1; r <= kRounds; ++r) {
            const std::string key = "Location_" + intToString(l) + "_Round_" + intToString(r);
            roundScores[l - 1][r - 1] = readInt(scores.get(), key);
            starShown[l - 1][r - 1] = readInt(stars.get(), key) > 0;
        }
    }
    auto bonus = node.getNode("bonusroundcompleted");
    for (std::size_t i = 0; i < bonusRoundCompleted.size(); ++i)
        bonusRoundCompleted[i] = readInt(bonus.get(), "brc_" + intToString(static_cast<int>(i) + 1)) != 0;
    auto trophies = node.getNode("seentrophy");
    for (std::size_t n = 0; n < seenTrophy.size(); ++n)
        seenTrophy[n] = readInt(trophies.get(), "seentrophy_" + intToString(static_cast<int>(n) + 1)) == 1;
    auto tutorials = node.getNode("seentutorial");
    for (std::size_t n = 0; n < seenTutorial.size(); ++n)
        seenTutorial[n] = readInt(tutorials.get(), "seentutorial_" + intToString(static_cast<int>(n) + 1)) != 0;
    for (int l = 1; l <= kLocations; ++l) {
        auto unique = node.getNode("LocationUniqueFound_" + intToString(l));
        // The limit caps how many elements a stored size can ask for. A missing node gives 0, and
        // a negative size fails the loop's first test, so in both cases the list ends up empty.
        const int count = std::min(readInt(unique.get(), "VectorSize_" + intToString(l)), kMostUniqueItems);
        std::vector<int>& found = uniqueFound[static_cast<std::size_t>(l - 1)];
        // Reading into a player that already has data replaces the list and does not append to it.
        found.clear();
        for (int k = 0; k < count; ++k)
            found.push_back(readInt(unique.get(), "VElement_" + intToString(k)));
    }
    for (int l = 1; l <= kLocations; ++l) {
        auto therms = node.getNode("ThermsByLocation_" + intToString(l));
        for (int k = 1; k <= 2; ++k)
            thermometersFound[l - 1][k - 1] = readInt(therms.get(), "thermfound_" + intToString(k)) == 1;
    }
}

int Nookery5Player::countMarks12x4() const { return countSet(hintsFound); }

int Nookery5Player::countMarks12x3() const { return countSet(explodablesFound); }

// One flag per location makes a single row, so std::count runs on it without countSet.
int Nookery5Player::countMarks2x6() const
{
    return static_cast<int>(std::count(collectablesFound.begin(), collectablesFound.end(), true));
}

// Returns the latest round, up to the last one with a score, whose requests contain the group, or
// -1 for an unknown location or a group not found.
int Nookery5Player::roundOfGroup(int location, int groupId) const
{
    const auto* scores = cell(roundScores, location);
    if (!scores)
        return -1;
    const auto& groups = requestGroups[static_cast<std::size_t>(location - 1)];
    int highest = kRounds;
    // Skips only the unscored rounds at the end. If the last round has 0 and the one before it
    // 300, the search starts at the latter; a round with 0 below a scored one is still searched.
    // With no score at all, highest reaches 0 and the next loop does not run.
    while (highest >= 1 && (*scores)[static_cast<std::size_t>(highest - 1)] == 0)
        --highest;
    // Going downwards makes the later round win: a group asked for in rounds 1 and 2 gives 2,
    // provided round 2 is not skipped above.
    for (int r = highest; r >= 1; --r) {
        const auto& asked = groups[static_cast<std::size_t>(r - 1)];
        if (std::find(asked.begin(), asked.end(), groupId) != asked.end())
            return r;
    }
    return -1;
}

bool Nookery5Player::wasFound(int kind, int location, int index) const
{
    if (location < 1 || location > kLocations)
        return false;
    const auto at = static_cast<std::size_t>(location - 1);
    // The rows have different types and lengths, so the lambda takes them by auto and leaves the
    // range check of index to cell(), whose null becomes false.
    auto flag = [index](const auto& row) {
        const auto* found = cell(row, index);
        return found && *found;
    };
    switch (kind) {
    case kHint: return flag(hintsFound[at]);
    case kThermometer: return flag(thermometersFound[at]);
    case kCamera: return flag(camerasFound[at]);
    case kExplodable: return flag(explodablesFound[at]);
    // There is one collectable flag per location, so index plays no part here.
    case kCollectable: return collectablesFound[at];
    default: return false;
    }
}

bool Nookery5Player::isBonusRoundCompleted(int container) const
{
    return container >= 1 && container <= kContainers && bonusRoundCompleted[static_cast<std::size_t>(container - 1)];
}

// A container number out of range is ignored without any sign to the caller.
void Nookery5Player::setBonusRoundCompleted(int container, bool done)
{
    if (container >= 1 && container <= kContainers)
        bonusRoundCompleted[static_cast<std::size_t>(container - 1)] = done;
}

// An unknown container counts as not opened.
bool Nookery5Player::isContainerOpened(int container) const
{
    const bool* opened = cell(openedContainer, container);
    return opened && *opened;
}

void Nookery5Player::setContainerOpened(int container, bool opened)
{
    if (bool* flag = cell(openedContainer, container))
        *flag = opened;
}

} // namespace nookery5
