#pragma once
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/players/AbstractPlayer.h"

namespace nookery5 {

// The progress of one player. Until it is built it behaves as its base.
class Nookery5Player : public Vantor::AbstractPlayer {
public:
    static constexpr const char* kTypeName = "Nookery5Player";

    // Saved under the game's own type name, so that loading makes the
    // game's class again.
    void writeProperties(Vantor::PropertyNode& node) const override
    {
        AbstractPlayer::writeProperties(node);
        node.setTypeName(kTypeName);
    }
};

} // namespace nookery5
