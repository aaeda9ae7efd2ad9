#pragma once
#include "games/larder_shared/rules/AmbientCycle.h"
#include "games/larder_shared/rules/ClickLockout.h"
#include "games/larder_shared/rules/DayClock.h"
#include "games/larder_shared/rules/DayHints.h"
#include "games/larder_shared/rules/IdleRule.h"
#include "games/larder_shared/rules/ShopDay.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "games/larder_shared/rules/ShopDaySprites.h"
#include "games/larder_shared/rules/ShopRhythm.h"
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// The counts of a shop day: its clock, wrong clicks, customers and hints.
struct ShopDayState : DayClock, ClickLockout, ShopDay, DayHints {};

// The sounds of a shop day's own steps (-1: none).
struct ShopDaySounds {
    int32_t arrival;
    int32_t goal;
    int32_t result;
    int32_t gold;
    int32_t shortOfGoal;
    int32_t hintButton;
    int32_t hint;
    int32_t click;
    int32_t ticking;
    int32_t timeUp;
    // Heard when the hints page closes.
    int32_t hintsPageClosed;
};

// What the shop days of the calendar games do differently.
struct ShopDayTable {
    ShopDayRules rules;
    ShopRhythm rhythm;
    ShopDaySounds sounds;
    // The step that plays the shop's opening sound, scheduled this many
    // logic steps after the opening; musicStep (null: none) starts the
    // day's music musicDelay steps after that sound, otherwise the music
    // starts with it.
    const char* openingStep;
    int32_t openingDelay;
    const char* musicStep;
    int32_t musicDelay;
    // The tutorial day shows "hint_7" in place of hints 1 and 6 and counts
    // two scene hints; otherwise it hides hint 1 only and counts "hint_7"
    // (needed) beside the others.
    bool tutorialHidesHintSix;
    // The tutorial's bubble is needed (its absence is logged).
    bool tutorialBubbleNeeded;
    // An ambient sound waits while the second brought the tutorial or an
    // idle sparkle.
    bool ambientWaitsForSparkle;
    // The last served customer stops the ticking, the opening sound and the
    // ambience; otherwise they go on to the day's end.
    bool lastServedQuiets;
    // The own shop's last day sounds its medal before the upgrades page.
    bool finaleSoundsMedal;
};

inline constexpr ShopDayTable kLarder2DayTable{
    .rules = kLarder2Day,
    .rhythm = kLarder2Rhythm,
    .sounds = {.arrival = 18,
               .goal = 26,
               .result = 27,
               .gold = 28,
               .shortOfGoal = 29,
               .hintButton = 50,
               .hint = 56,
               .click = 51,
               .ticking = 53,
               .timeUp = 54,
               .hintsPageClosed = -1},
    .openingStep = "startStinger",
    .openingDelay = 8,
    .musicStep = "startBackgroundMusic",
    .musicDelay = 50,
    .tutorialHidesHintSix = true,
    .tutorialBubbleNeeded = false,
    .ambientWaitsForSparkle = false,
    .lastServedQuiets = true,
    .finaleSoundsMedal = false,
};

inline constexpr ShopDayTable kLarderDayTable{
    .rules = kLarderDay,
    .rhythm = kLarderRhythm,
    .sounds = {.arrival = 12,
               .goal = 20,
               .result = 21,
               .gold = 22,
               .shortOfGoal = 23,
               .hintButton = 43,
               .hint = 49,
               .click = 44,
               .ticking = 46,
               .timeUp = 47,
               .hintsPageClosed = 44},
    .openingStep = "startMusic",
    .openingDelay = 3,
    .musicStep = nullptr,
    .musicDelay = 0,
    .tutorialHidesHintSix = false,
    .tutorialBubbleNeeded = true,
    .ambientWaitsForSparkle = true,
    .lastServedQuiets = false,
    .finaleSoundsMedal = true,
};

// A shop day of the calendar games, step by step: reset and start, the
// scene shown, the opening page, the clock, customers coming and served,
// the hints and their tutorial, pauses, the menus' commands and the end of
// the day. It keeps the day's flow and reaches the game's sprites, canvas
// and record only through ShopDaySprites and ShopDayRecord.
class ShopDaySteps {
public:
    ShopDaySteps(const ShopDayTable& table, ShopDayState& state, ShopDaySprites& sprites, ShopDayRecord& record,
                 AmbientCycle::Draw draw);

    bool blitzDay() const { return day == 0; }
    // The tutorial shop's first day while the hint tutorial has not run.
    bool tutorialDay();
    // The tutorial shop's first day while its hint 1 is not collected.
    bool firstHintMissing();

    // Day 1.., or 0 for a blitz day.
    void startDay(int32_t dayNumber);
    // A logic step: arrivals and the clock run while the dialog shows and
    // the day is not halted; leaving customers go.
    void stepDay();
    // abandon: the player leaves through a menu; otherwise the day is over
    // and its result shows.
    void endDay(bool abandon);
    void setPaused(bool flag);

    void spawnCustomer();
    // The customer of the slot got its whole wish (the copy was delivered).
    void customerServed(int32_t slot);

    // Hints. The stock is the record's between normal days and the day's
    // own in blitz; changeHints(0) shows it again.
    void changeHints(int32_t delta);
    void useHint();
    // The pressed scene hint (a "hint_" + n child) flies to the stock.
    void collectHint(const char* name);
    // Its flight ended (its copy is gone).
    void hintArrived(int32_t n);
    void showHintsPage();
    void closeHintsPage();
    void startHintTutorial(bool withBubble);

    // A press inside the dialog (dialog coordinates), after its buttons
    // took theirs.
    void pressDay(int32_t x, int32_t y);
    // A dialog command and a scheduled step.
    void dialogCommand(const lang::String& pending);
    void handleStep(const lang::String& label);

    void playAmbientSound();
    void stopAmbientSounds();

    int32_t shopNumber = 0;
    int32_t day = 0;
    int32_t comboStep = 0;
    bool paused = false;
    bool started = false;
    bool dayOver = true;
    bool hintTutorialActive = false;
    IdleRule idle;
    AmbientCycle ambience;

protected:
    const ShopDayTable& dayTable;

private:
    void resetDay(int32_t dayNumber);
    void showScene();
    void showOpeningPage();
    void clockSecond();
    void autoSparkleRule();
    bool pressHints(int32_t x, int32_t y);
    void lastCustomerServed();
    void passedResult();
    void failedResult();
    void startOpeningSound();
    void startMusic();
    void playDaySound(int32_t index);

    ShopDayState& m_state;
    ShopDaySprites& m_sprites;
    ShopDayRecord& m_record;
};

} // namespace larder_shared
