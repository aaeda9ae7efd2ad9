#pragma once

namespace Vantor {
class MouseMessageData;
}

namespace nookery6 {

class FindableItem;
class SceneGameBase;
class iCustomerPlaces;

// Steers a round's proximity cursor: starts it when an exclamation-mark
// tool is found, and on every mouse move picks the nearest first wanted
// item of the customers as its target (keeping the old target against an
// item only a little nearer), hands the cursor the distance and lets the
// target wiggle when near. The cursor itself lives in the round base.
// Main thread only.
class ProximitySteering {
public:
    static constexpr int kFindsPerCursor = 5;
    static constexpr int kTutorial = 9;

    ProximitySteering(SceneGameBase& round, const iCustomerPlaces& places) : m_round(round), m_places(places) {}

    // An exclamation-mark tool: the cursor starts (its tutorial shows
    // beside it the first time); the tool hides, unfound. Ignored while a
    // cursor runs.
    void onToolFound(FindableItem& item, const Vantor::MouseMessageData& at);
    // A wanted item was found while the cursor shows: it rests, counts the
    // find and searches afresh.
    void onItemFound();
    // The mouse moved (the round holds its position): the cursor follows,
    // or ends after its fifth find.
    void onMouseMoved();
    void findTarget();
    void setTarget(FindableItem& item);
    void clearTarget();

private:
    SceneGameBase& m_round;
    const iCustomerPlaces& m_places;
};

} // namespace nookery6
