#pragma once
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/players/HighScoreEntry.h"

#include <cstdint>

namespace nookery5 {

// An entry of the blitz best-time tables: the time the round took, the
// shortest ranking first. The score the engine keeps, shows and submits is
// derived from it: 1048575 - time.
class Nookery5ScoreEntry : public Vantor::HighScoreEntry {
public:
    static constexpr const char* kTypeName = "Nookery5Score";
    static constexpr std::int64_t kScoreBase = 1048575;

    // Makes entries from the nodes of an online page.
    class _Factory : public Vantor::SharedFactory {
    public:
        std::shared_ptr<Vantor::BaseObject> createFromLua(const Vantor::LuaVar&) override { return nullptr; }
        std::shared_ptr<Vantor::BaseObject> createFromProperty(const Vantor::PropertyPtr& property) override;
    };

    Nookery5ScoreEntry() = default;
    Nookery5ScoreEntry(const Vantor::UTF8String& playerName, int time);

    // The base's keys, then "time"; without "time" the time is worked back
    // from "score" (else the score the base read).
    void readProperties(const Vantor::PropertyNode* node) override;
    // The base's keys, the type name and "time".
    void writeProperties(Vantor::PropertyNode& node) const override;
    // 1048575 - time, computed wide and kept within the int range.
    int32_t score() const override;
    // Shorter time first (by place for an entry that has one); the sign
    // only, so extreme times cannot overflow.
    int32_t compare(const Vantor::HighScoreEntry& other) const override;

    int time() const { return m_time; }
    void setTime(int time)
    {
        m_time = time;
        m_score = score();
    }

private:
    int m_time = 0;
};

} // namespace nookery5
