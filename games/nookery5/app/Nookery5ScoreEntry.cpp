/*
 * Keeps a blitz time and the score derived from it in step. The constructor and the reader settle
 * the time first and then recompute the score, so a stored score never outlives a differing time.
 * Ranking compares times directly, and writing stores the time itself, which spares the next read
 * from working it back.
 */
#include "games/nookery5/app/Nookery5ScoreEntry.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyValue.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace nookery5 {

namespace {

int32_t clampedToInt(std::int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

template <class T>
int32_t threeWay(T a, T b)
{
    return (a > b) - (a < b);
}

} // namespace

std::shared_ptr<Vantor::BaseObject>
Nookery5ScoreEntry::_Factory::createFromProperty(const Vantor::PropertyPtr& property)
{
    auto entry = std::make_shared<Nookery5ScoreEntry>();
    entry->readProperties(Vantor::asPropertyNode(property));
    return entry;
}

Nookery5ScoreEntry::Nookery5ScoreEntry(const Vantor::UTF8String& playerName, int time)
    : HighScoreEntry(0, playerName), m_time(time)
{
    // The base is built with 0 because the score needs m_time, which is set only after the base is
    // constructed.
    m_score = score();
}

void Nookery5ScoreEntry::readProperties(const Vantor::PropertyNode* node)
{
    HighScoreEntry::readProperties(node);
    m_time = 0;
    if (!node)
        return;
    if (node->getValue("time")) {
        m_time = Vantor::stringToInt(Vantor::propertyToString(node->getPropertyPtr("time")));
    } else {
        // Both operands are 64-bit, so an extreme stored score cannot overflow the subtraction. A
        // stored 1048515 gives 60; a stored -2147483648 gives 2148532223, which is clamped to
        // 2147483647.
        const std::int64_t stored = node->getValue("score")
            ? Vantor::stringToInt(Vantor::propertyToString(node->getPropertyPtr("score")))
            : m_score;
        m_time = clampedToInt(kScoreBase - stored);
    }
    m_score = score();
}

void Nookery5ScoreEntry::writeProperties(Vantor::PropertyNode& node) const
{
    HighScoreEntry::writeProperties(node);
    node.setTypeName(kTypeName);
    node.add(std::make_shared<Vantor::PropertyValue>("time", m_time, true));
}

int32_t Nookery5ScoreEntry::score() const { return clampedToInt(kScoreBase - m_time); }

int32_t Nookery5ScoreEntry::compare(const Vantor::HighScoreEntry& other) const
{
    // A place of 0 or more decides alone: place 1 against 3 gives 1, the sign of the better entry.
    if (m_place >= 0)
        return threeWay(other.place(), m_place);
    const auto* timed = dynamic_cast<const Nookery5ScoreEntry*>(&other);
    if (!timed)
        return threeWay(score(), other.score());
    // The other time comes first, so 60 against 90 gives 1.
    return threeWay(timed->time(), m_time);
}

} // namespace nookery5
