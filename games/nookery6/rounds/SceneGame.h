#pragma once
#include "games/nookery6/rounds/SceneGameBase.h"

namespace nookery6 {

// The hidden-object round. For now a bare round on the round base: the
// clock of its mode, the pause and menu, the trophies at its end and the
// way back to the map. Until the round is complete it also offers
// "RoundBack" and "RoundWin" (a won round scores 15 at the player's current
// location and round).
class SceneGame : public SceneGameBase {
public:
    class _Factory : public Vantor::NodeFactory<SceneGame> {};

    static constexpr int kStandardClock = 300000;
    static constexpr int kIdleDelay = 39000;

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // Mode 1 counts down from 300000 ms; every other mode counts up from 0.
    void setMode(int mode, int round) override;
    void setUpItems() override {}
    void resetIdleDelay(bool shortDelay) override;
    void onIdle(int value) override;
    // The clock stops and the trophies follow.
    void onRoundOver() override;
    // Back to the map.
    void endRound() override;

protected:
    void recordWin() override;
};

} // namespace nookery6
