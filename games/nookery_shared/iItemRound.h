#pragma once

namespace Vantor {
class GameNode;
}

namespace nookery_shared {

class FindableItemBase;
class RequestBubble;

// What the play-field items and the request bubbles need of the round they
// lie in. Each game's round base implements it; an item or bubble reaches
// its round through the functions below, and with no round there a press
// is dropped and a bubble runs unpaused.
class iItemRound {
public:
    // A press hit the item; the round queues it when it takes clicks. The
    // press itself goes on to the listeners beneath and to the scene.
    virtual void onItemPressed(FindableItemBase& item) = 0;
    // The round stands still (a dialog is up): bubbles keep their timers.
    virtual bool isRoundPaused() const = 0;
    // Selects the bubble's thermometer frame for the cursor's distance to
    // the item it wants; called as soon as thermometer mode starts.
    virtual void updateBubbleHeat(RequestBubble& bubble) = 0;
    // The round's location, 1-16.
    virtual int roundLocation() const = 0;
    // The round's mode, in the game's own numbering.
    virtual int roundMode() const = 0;

protected:
    ~iItemRound() = default;
};

// The node as a round; null when it is none (or null).
iItemRound* asItemRound(Vantor::GameNode* node);
// The scene manager's current scene (during a transition, the scene being
// entered) as a round; null when there is none or it is no round.
iItemRound* currentItemRound();

} // namespace nookery_shared
