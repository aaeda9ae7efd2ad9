/*
 * Checks the rules for clicks and for the clock in a round. The penalty object carries state:
 * wrong clicks add up, are forgotten one at a time, and lock the player out at the fourth. The
 * other rules are plain functions of their arguments, tested with tables whose values sit on
 * either side of each limit.
 */
#include "games/nookery_shared/RoundRules.h"

#include <gtest/gtest.h>

using nookery_shared::kNookery6Rounds;
using nookery_shared::WrongClickPenalty;

namespace {

TEST(WrongClickPenalty, TheFourthUnforgottenClickLocksAndTheLockEndsOnlyBelowFour)
{
    WrongClickPenalty penalty(kNookery6Rounds);
    for (int i = 1; i <= 3; ++i) {
        const auto outcome = penalty.wrongClick(false);
        EXPECT_TRUE(outcome.counted);
        EXPECT_FALSE(outcome.locked) << i;
    }
    const auto fourth = penalty.wrongClick(false);
    EXPECT_TRUE(fourth.counted);
    EXPECT_TRUE(fourth.locked);
    EXPECT_TRUE(penalty.penaltyLock);

    // Locked: nothing more is counted.
    EXPECT_FALSE(penalty.wrongClick(false).counted);
    EXPECT_EQ(penalty.wrongClicks, 4);
    EXPECT_FALSE(penalty.lockoutOver()) << "still four remembered";
    EXPECT_TRUE(penalty.penaltyLock);
    // Forgetting a click does not lift the lock by itself. The lockoutOver call does that, once
    // fewer than four clicks are remembered, so it changes state as well as answering.
    penalty.forgetOne();
    EXPECT_TRUE(penalty.lockoutOver());
    EXPECT_FALSE(penalty.penaltyLock);
}

// Each click is forgotten before the next, so the count goes 1, 0, 1, 0 and never nears four,
// however many clicks there are.
TEST(WrongClickPenalty, ForgottenClicksNeverLockAndTheCountStaysAtZero)
{
    WrongClickPenalty penalty(kNookery6Rounds);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(penalty.wrongClick(false).locked);
        penalty.forgetOne();
    }
    // One more than was counted: the number stays at zero and does not go negative.
    penalty.forgetOne();
    EXPECT_EQ(penalty.wrongClicks, 0);
}

TEST(WrongClickPenalty, NookerySixCountsNothingWhileTheBonusIsDue)
{
    WrongClickPenalty penalty(kNookery6Rounds);
    // Six clicks would be more than enough to lock if they were counted.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(penalty.wrongClick(true).counted);
    EXPECT_EQ(penalty.wrongClicks, 0);
    EXPECT_FALSE(penalty.penaltyLock);
}

TEST(RoundRules, EmptyClicksOverTheToolBarAreNoWrongClicks)
{
    struct Case {
        float y;
        bool toolBar;
        bool wrong;
    };
    // The tool bar takes clicks from height 530 down; without it, the same height is a wrong
    // click.
    for (const Case& c : {Case{529.0f, true, true}, Case{530.0f, true, false}, Case{599.0f, true, false},
                          Case{0.0f, true, true}, Case{530.0f, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.toolBar);
        EXPECT_EQ(nookery_shared::isWrongEmptyClick(kNookery6Rounds, c.y, c.toolBar), c.wrong);
    }
}

// Nookery5: the bar at the top is 30 units high, 38 in the bonus modes; the
// panel at the bottom counts only in story and blitz rounds.
TEST(RoundRules, Nookery5EmptyClicksByModeAndHeight)
{
    struct Case {
        float y;
        bool toolBar;
        bool bonus;
        bool wrong;
    };
    // The limit itself still belongs to the top bar: 30 is no wrong click and 31 is one, and
    // likewise 38 and 39 in the bonus modes.
    for (const Case& c :
         {Case{30.0f, true, false, false}, Case{31.0f, true, false, true}, Case{530.0f, true, false, false},
          Case{530.0f, false, true, true}, Case{38.0f, false, true, false}, Case{39.0f, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.toolBar << " " << c.bonus);
        EXPECT_EQ(nookery_shared::isWrongEmptyClick(nookery_shared::kNookery5Rounds, c.y, c.toolBar, c.bonus), c.wrong);
    }
}

TEST(RoundRules, TheWarningStartsOnceAtTenSecondsOfACountdown)
{
    struct Case {
        int clock;
        bool countsDown;
        bool on;
        bool starts;
    };
    // The start depends on being at or below 10000, not on hitting it exactly, so a clock that
    // jumps straight to 0 still sets it off, unless the warning is already on.
    for (const Case& c : {Case{10001, true, false, false}, Case{10000, true, false, true}, Case{0, true, false, true},
                          Case{10000, true, true, false}, Case{5000, false, false, false}}) {
        SCOPED_TRACE(c.clock);
        EXPECT_EQ(nookery_shared::startsLowTimeWarning(kNookery6Rounds, c.clock, c.countsDown, c.on), c.starts);
    }
}

} // namespace
