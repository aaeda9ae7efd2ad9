#pragma once
#include "games/nookery6/rounds/RoundTools.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery_shared/FindableItemBase.h"
#include "games/nookery_shared/RequestBubble.h"

namespace nookery6 {

// The hidden-object round, for now a bare round on the round base: the
// clock of its mode, an opening tutorial, one customer whose bubble asks
// for the "normal" items that share the first one's picture, the finds
// that serve it, the trophies at the end and the way back to the map.
// Until the round is complete it also offers "RoundBack" and "RoundWin" (a
// won round scores 15 at the player's current location and round).
class SceneGame : public SceneGameBase, public iCustomerPlaces {
public:
    class _Factory : public Vantor::NodeFactory<SceneGame> {};

    static constexpr int kStandardClock = 300000;

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // The round base's frame, then the tools' (the camera's flash).
    void update(int elapsedMs) override;
    // Thermometers and the proximity cursor follow the mouse; never
    // consumed.
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    nookery_shared::RequestBubble* customerBubble(int place) const override;
    // The opening tutorial, or at once the start of play.
    void onActivated() override;

    // Mode 1 counts down from 300000 ms; every other mode counts up from 0.
    void setMode(int mode, int round) override;
    // The customer's items: the "normal" items with the first one's picture.
    void setUpItems() override;
    // A pressed item the bubble asks for is found; any other is a wrong
    // click.
    bool onItemClicked(const Vantor::MouseMessageData& at) override;
    void resetIdleDelay(bool shortDelay) override;
    // Help: the sparkle on an item the customer still wants.
    void onIdle(int value) override;
    // The clock stops and the trophies follow.
    void onRoundOver() override;
    // The players saved, back to the map.
    void endRound() override;
    void updateBubbleHeat(nookery_shared::RequestBubble& bubble) override;

    // The customer comes in (once per round).
    void startRound();
    nookery_shared::RequestBubble* bubble() const { return m_bubble.get(); }

    // The tools and the help.
    RoundTools tools{*this, *this};

protected:
    void recordWin() override;

private:
    // The "normal" items under the node, in the template's order, that
    // show the first one's picture.
    void collectWanted(const Vantor::GameNode& node);
    void serveCustomer();

    nookery_shared::RequestBubble::ItemList m_wanted;
    Vantor::SmartPtr<nookery_shared::RequestBubble> m_bubble;
};

} // namespace nookery6
