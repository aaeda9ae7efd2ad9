#pragma once
#include "games/nookery6/rounds/SceneGameBase.h"

namespace nookery6 {

// The hidden-object round. For now its stand-in: a won round scores 15 at
// the player's current location and round.
class SceneGame : public SceneGameBase {
public:
    class _Factory : public Vantor::NodeFactory<SceneGame> {};

protected:
    void recordWin() override;
};

} // namespace nookery6
