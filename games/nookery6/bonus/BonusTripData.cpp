/*
 * Looks up one trip's entry in the scripts' Lua table and answers queries about its sets. The
 * constructor settles the entry and the variant once; the set queries go back through the kept
 * entry on each call and check the set first, so an object that found no entry still gives defined
 * answers.
 */
#include "games/nookery6/bonus/BonusTripData.h"

#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

BonusTripData::BonusTripData(Vantor::LuaVar bonusTripData, int trip)
{
    if (!bonusTripData.isTable())
        return;
    for (int i = 1; i <= kEntries; ++i) {
        Vantor::LuaVar entry = bonusTripData.getField(i).get();
        Vantor::LuaVar first = entry.isTable() ? entry.getField(1).get() : Vantor::LuaVar();
        if (!first.isTable())
            continue;
        Vantor::LuaVar order = first.getField("tripOrder").get();
        if (!order.isNumber() || order.toNumber() != trip)
            continue;
        m_index = i;
        m_entry = entry;
        Vantor::LuaVar type = first.getField("modeType").get();
        if (type.isString())
            m_variant = type.toStdString();
        return;
    }
}

BonusTripData::BonusTripData(int trip) : BonusTripData(luaGlobal("bonusTripData").get(), trip) {}

std::string BonusTripData::mode() const
{
    // The length test keeps size() - 2 from wrapping round on a shorter text; "PICKING_2" has 9
    // characters and keeps 7.
    return m_variant.size() < 2 ? std::string() : m_variant.substr(0, m_variant.size() - 2);
}

bool BonusTripData::hasSet(int set) const { return found() && m_entry.field(set + 1).get().isTable(); }

int BonusTripData::setNumber(int set, const char* key) const
{
    if (!hasSet(set))
        return -1;
    Vantor::LuaVar value = m_entry.field(set + 1).get().field(key).get();
    // Truncated like the scripts' integers; out-of-range numbers count as none.
    const double number = value.isNumber() ? value.toNumber() : 0.0;
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. 12.7 gives 12, -5 gives 0, and a stored -1 reads the same as a missing set.
    return number >= -1.0 && number < 1e6 ? static_cast<int>(number) : 0;
}

int BonusTripData::totalSubsets(int set) const { return setNumber(set, "totalSubsets"); }

int BonusTripData::numToFindPerSubset(int set) const { return setNumber(set, "numToFindPerSubset"); }

std::vector<std::string> BonusTripData::goalTags(int set) const
{
    std::vector<std::string> tags;
    if (!hasSet(set))
        return tags;
    Vantor::LuaVar element = m_entry.field(set + 1).get();
    for (int n = 1; n <= kGoalTags; ++n) {
        Vantor::LuaVar tag = element.field("a" + std::to_string(n)).get();
        // Gaps close up: with only "a1" and "a3" present, "a3" lands at index 1.
        if (tag.isString() || tag.isNumber())
            tags.push_back(tag.toStdString());
    }
    return tags;
}

} // namespace nookery6
