#pragma once
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/players/HighScoreEntry.h"

namespace nookery6 {

// The entry of the game's high-score and best-time tables. It names its own
// type in what it writes, so the tables re-create it when they are read.
class Nookery6ScoreEntry : public Vantor::HighScoreEntry {
public:
    static constexpr const char* kTypeName = "Nookery6Score";

    class _Factory : public Vantor::SharedFactory {
    public:
        std::shared_ptr<Vantor::BaseObject> createFromLua(const Vantor::LuaVar& table) override;
        std::shared_ptr<Vantor::BaseObject> createFromProperty(const Vantor::PropertyPtr& property) override;
        static std::shared_ptr<Vantor::SharedFactory> makeShared();
    };

    Nookery6ScoreEntry() = default;
    Nookery6ScoreEntry(int32_t uid, const Vantor::UTF8String& name, int32_t score, bool prefilled)
        : HighScoreEntry(uid, name, score, prefilled)
    {
    }

    void writeProperties(Vantor::PropertyNode& node) const override;
};

} // namespace nookery6
