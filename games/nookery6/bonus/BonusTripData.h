#pragma once
#include "engine/frame/lua/LuaVar.h"

#include <string>
#include <vector>

namespace nookery6 {

// One trip's entry of the scripts' "bonusTripData", looked up once: the
// first of entries 1-16 whose element 1 is a table with the number
// "tripOrder" equal to the trip. Element 1 also names the variant
// ("modeType", as "PICKING_2"); element set + 1 gives a set's sizes and
// goal tags. Read afresh for every query of the round: the scripts may
// change the tables while the game runs.
class BonusTripData {
public:
    static constexpr int kEntries = 16;
    static constexpr int kGoalTags = 10;

    BonusTripData(Vantor::LuaVar bonusTripData, int trip);
    // The entry of the running game's "bonusTripData" for the trip.
    explicit BonusTripData(int trip);

    bool found() const { return m_index > 0; }
    // 1-16; 0 when no entry belongs to the trip.
    int index() const { return m_index; }
    // "PICKING_2"; empty without an entry or when "modeType" is no text.
    const std::string& variant() const { return m_variant; }
    // The variant without its last two characters ("PICKING").
    std::string mode() const;

    // Whether element set + 1 is a table.
    bool hasSet(int set) const;
    // "totalSubsets" and "numToFindPerSubset" of the set (0 when the field
    // is missing or no number); -1 without an entry or without the set.
    int totalSubsets(int set) const;
    int numToFindPerSubset(int set) const;
    // The texts of "a1" .. "a10" of the set, in that order, missing ones
    // skipped; empty without an entry or without the set.
    std::vector<std::string> goalTags(int set) const;

private:
    int setNumber(int set, const char* key) const;

    int m_index = 0;
    Vantor::LuaVar m_entry;
    std::string m_variant;
};

} // namespace nookery6
