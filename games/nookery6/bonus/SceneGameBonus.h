#pragma once
#include "games/nookery6/bonus/BonusPuzzle.h"
#include "games/nookery6/rounds/SceneGameBase.h"

namespace nookery6 {

// The bonus round. For now its stand-in on the round base: its clock
// counts up, and "RoundWin" marks the current trip's bonus round done.
class SceneGameBonus : public SceneGameBase, public BonusPuzzle {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBonus> {};

    // Mode 2 for the trip (kept in `round`); the clock counts up from 0.
    void setMode(int mode, int trip) override;
    // The trip's junk (JunkDrawerData), appended to the drawer.
    void setUpItems() override;
    void resetIdleDelay(bool) override {}
    void onIdle(int) override {}
    void onRoundOver() override;
    void endRound() override { exitToScene(0); }
    // The bonus round has no request bubbles.
    void updateBubbleHeat(nookery_shared::RequestBubble&) override {}

protected:
    void recordWin() override;
    // Stand-in until the tray moves its items: the item joins the tray at once.
    void moveToCollectionTray(FindableItem& item) override;
};

} // namespace nookery6
