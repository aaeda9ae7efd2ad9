#pragma once
#include <string>

namespace nookery_shared {

// What the rounds of one game do about wrong clicks, the last seconds of the
// clock and the pause's sound; one row per game.
struct RoundRules {
    // One wrong click is forgotten this long after it was made.
    int forgetAfterMs;
    // Unforgotten wrong clicks that lock clicks out, and for how long.
    int clicksToLock;
    int lockoutMs;
    // A clock counting down warns at or below this.
    int lowTimeMs;
    // The pause mutes all sound this long after its fade-in.
    int muteDelayMs;
    // A press on no item with a y above this (over the tool bar at the
    // bottom) is no wrong click, in the modes that show that bar.
    int toolBarTop;
    // A press on no item with a y at or above this height (over the bar at
    // the top) is no wrong click; the bonus modes' bar may be taller. -1:
    // the game has no such bar.
    int topBarHeight;
    int bonusTopBarHeight;
    // Whether wrong clicks are counted while the bonus round is due.
    bool countsWhileBonusDue;
    // Whether the ten-second warning keeps its state over a pause (the menu
    // only silences its tick).
    bool warningOutlivesPause;
};

extern const RoundRules kNookery6Rounds;
extern const RoundRules kNookery5Rounds;

// The names of the delayed steps that forget a wrong click and end the
// lockout.
inline constexpr const char* kForgetWrongClickStep = "BogusClickExpiration";
inline constexpr const char* kLockoutEndStep = "BogusClickLockoutExpiration";

// Whether a press on no item at that y is a wrong click; `toolBarShown`
// says whether the round shows its tool bar (Nookery6: standard and blitz;
// Nookery5: story and blitz), `bonusMode` whether the bonus modes' top bar
// is shown.
bool isWrongEmptyClick(const RoundRules& rules, float y, bool toolBarShown, bool bonusMode = false);
// The top bar's height in that mode; -1 without one.
int topBarHeight(const RoundRules& rules, bool bonusMode);

// Whether a clock at `clockMs` starts the low-time warning now.
bool startsLowTimeWarning(const RoundRules& rules, int clockMs, bool countsDown, bool warningOn);

// The wrong-click counter and lockout. The round plays the sound, shows
// the lockout cursor and schedules the two delayed steps as the results
// say; the steps come back through forgetOne and lockoutOver.
class WrongClickPenalty {
public:
    explicit WrongClickPenalty(const RoundRules& rules) : m_rules(&rules) {}

    struct Outcome {
        // Counted: forgetOne is due after forgetAfterMs.
        bool counted = false;
        // This click locked clicks out: lockoutOver is due after lockoutMs.
        bool locked = false;
    };
    // A wrong click; `bonusDue` says whether the round's bonus is due.
    // Nothing is counted while locked.
    Outcome wrongClick(bool bonusDue);
    // One wrong click forgotten (never below 0).
    void forgetOne();
    // The lockout's time is up: true when clicks are free again, that is
    // when fewer than clicksToLock wrong clicks are still remembered.
    bool lockoutOver();

    const RoundRules& rules() const { return *m_rules; }

    int wrongClicks = 0;
    bool penaltyLock = false;

private:
    const RoundRules* m_rules;
};

} // namespace nookery_shared
