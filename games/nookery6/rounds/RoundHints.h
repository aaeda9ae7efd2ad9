#pragma once
#include "engine/frame/core/RefCountable.h"

#include <string>

namespace nookery6 {

class FindableItem;
class SceneGameBase;
class iCustomerPlaces;

// The help a hidden-object round gives: the hints the player holds and
// the hint button that spends one to turn every bubble into pictures for
// 40 s, found hint items, the "more hints" button, the cellphone that
// rings once a round and gives a hint when answered, and the idle sparkle
// on a tool or a wanted item. Hints held are the profile's in a standard
// round and the round's own in every other mode (a blitz starts with none).
// Main thread only.
class RoundHints {
public:
    RoundHints(SceneGameBase& round, const iCustomerPlaces& places);
    ~RoundHints();

    // A round starts: the phone may ring again; the count shown.
    void startRound();

    int hintsHeld() const;
    // Adds to the hints held, never below 0; shows the number and enables
    // the hint button exactly when one is held.
    void changeHints(int delta);
    // The hint button: one hint for pictures on every bubble. Nothing while
    // the round is over or pictures already show, so a second press costs
    // nothing.
    void useHint();
    void showHintPictures();
    bool isHintShowing() const;
    // "BUTTON_MOREHINTS": untouched while the bonus round is due.
    void updateMoreHintsButton();
    // A found hint item's effect: the hint flies to the button; the script's
    // answer (or, without the script, this at once) adds it.
    void useHintItem(FindableItem& item);
    // "animateFoundHintDone".
    void onHintArrived();

    void ringCellphone();
    void stopCellphoneRing();
    // A click on the phone: a hint while it rings; else nothing (and no
    // wrong click).
    void onCellphoneFound(FindableItem& item);

    // The next idle help after 13-18 s (short) or 39-44 s.
    void resetIdleDelay(bool shortDelay);
    // The idle countdown ran out: maybe a tool, else a wanted item
    // sparkles.
    void onIdle();
    // A visible tool named prefix + 1..count, picked at random, sparkles;
    // false when there is none.
    bool sparkleToolItem(const std::string& prefix, int count);
    void sparkleRequestedItem();

    int blitzHints = 0;
    Vantor::SmartPtr<FindableItem> phoneItem;
    bool phoneRang = false;
    bool phoneRinging = false;

private:
    // The hint star (or item) has flown: gone from the scene.
    void flyHint(FindableItem& item);

    SceneGameBase& m_round;
    const iCustomerPlaces& m_places;
};

} // namespace nookery6
