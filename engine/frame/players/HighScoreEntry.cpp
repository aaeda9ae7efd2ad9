/*
 * Converts one score between property nodes, Lua tables and submission parameters, and ranks it
 * against another. Both readers accept two shapes and let the presence of "uid" decide, while
 * writeProperties produces just the local shape, so what it saves comes back through the branch
 * without "uid". Both comparisons subtract through one clamped helper.
 */
#include "engine/frame/players/HighScoreEntry.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/players/URL.h"

#include <algorithm>
#include <limits>

namespace Vantor {
namespace {

// Differences of scores read from files or sent by the server may not fit
// an int; only their sign matters, and clamping keeps it.
int32_t clampedDifference(int32_t a, int32_t b)
{
    // Widening first keeps the subtraction from overflowing: 2147483647 against -1 gives
    // 2147483648, which is clamped to 2147483647 and stays positive.
    int64_t difference = int64_t{a} - int64_t{b};
    return static_cast<int32_t>(
        std::clamp<int64_t>(difference, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

HighScoreEntry::HighScoreEntry(int32_t uid, const UTF8String& name, int32_t score, bool prefilled)
    : m_name(name), m_score(score), m_prefilled(prefilled), m_uid(uid)
{
}

void HighScoreEntry::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    if (node->hasProperty("uid")) {
        // This branch leaves m_prefilled as it was, since the online form has no such field.
        m_uid = stringToInt(node->getText("uid"));
        m_name = node->getText("name");
        m_score = stringToInt(node->getText("score"));
    } else {
        m_name = node->getText("playername");
        m_score = stringToInt(node->getText("scorevalue"));
        m_prefilled = node->getBoolean("isprefilledscore");
    }
}

void HighScoreEntry::readLua(const LuaVar& table)
{
    // A successful readField has already stored the uid, so the test and the read are one step.
    if (table.readField("uid", m_uid)) {
        table.readField("name", m_name);
        table.readField("score", m_score);
    } else {
        table.readField("playername", m_name);
        table.readField("scorevalue", m_score);
        table.readField("isprefilledscore", m_prefilled);
    }
}

void HighScoreEntry::writeProperties(PropertyNode& node) const
{
    node.setTypeName(kTypeName);
    node.addValue(std::make_unique<PropertyValue>("scorevalue", m_score, true));
    node.addValue(std::make_unique<PropertyValue>("playername", m_name.str(), true));
    node.setBoolean("isprefilledscore", m_prefilled, true);
}

void HighScoreEntry::addToRequest(URL& url) const
{
    url.addParameter("name", m_name.str());
    url.addParameter("uid", m_uid);
    url.addParameter("s", m_score);
}

int32_t HighScoreEntry::compareScore(int32_t other) const { return clampedDifference(m_score, other); }

int32_t HighScoreEntry::compare(const HighScoreEntry& other) const
{
    // This entry's own place picks the rule; the other entry's place is not consulted for that.
    if (m_place <= -1)
        return compareScore(other.score());
    // The operands are swapped because a smaller place is better: place 3 against place 5 gives 5
    // - 3 = 2, so this entry ranks first.
    return clampedDifference(other.m_place, m_place);
}

} // namespace Vantor
