#pragma once
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/players/HighScoreEntry.h"

namespace nookery5 {

// An entry of the blitz best-time tables. Until it is built it behaves as its base.
class Nookery5ScoreEntry : public Vantor::HighScoreEntry {
public:
    static constexpr const char* kTypeName = "Nookery5Score";

    // Saved under the game's own type name, so that loading makes the
    // game's class again.
    void writeProperties(Vantor::PropertyNode& node) const override
    {
        HighScoreEntry::writeProperties(node);
        node.setTypeName(kTypeName);
    }
};

} // namespace nookery5
