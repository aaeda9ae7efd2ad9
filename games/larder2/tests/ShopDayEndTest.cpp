// A shop day's clock and its end: the time running out, the low-time
// warning, the result pages the served count earns, shop 12's last day and
// blitz times.
#include "games/larder2/tests/ShopFixture.h"
#include "oldengine/sprite/AnimateSprite.h"

#include <algorithm>
#include <vector>

namespace larder2_test {
namespace {

// Runs one whole day step by step, then sets the clock just before its end for each rating, so
// that the rows need not play a day each.
TEST_F(ShopTest, TheClockEndsTheDayAndTheServedCountRatesIt)
{
    load(kFiveItems, kFiveTexts);
    // A whole day without a pause.
    start(2);
    shop->customersTotal = 0;
    // A day is 300 seconds of 26 steps, 7800 in all, so this stops one step short of the end.
    steps(7799);
    EXPECT_EQ(shop->timeLeft, 1);
    steps(1);
    EXPECT_EQ(shop->timeLeft, 0);
    EXPECT_TRUE(shop->dayOver);
    EXPECT_EQ(count(54), 1);
    EXPECT_EQ(count(29), 1);
    steps(40);
    EXPECT_TRUE(canvas->roundFailDialog->isVisible());

    struct Case {
        int32_t served;
        int32_t sound;
        // The failing row has -1 and a null title, which are not read because the checks on them
        // run only for a passed day.
        int32_t starFrame;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {9, 29, -1, nullptr, "Only 9 served."},
        {10, 27, 0, "goodjobtitle", "10 served: bronze!"},
        {13, 27, 1, "goodjobtitle", "13 served: silver!"},
        {15, 28, 2, "perfecttitle", "15 served: gold!"},
    };
    for (const Case& k : cases) {
        start(2);
        // A page left showing by the row before would end the wait below at once.
        for (sprite::DialogSprite* d : {canvas->roundCompleteDialog, canvas->roundFailDialog})
            d->setVisible(false);
        // Likewise, a title left from an earlier row would satisfy the title check whatever this
        // day earned.
        for (const char* title : {"goodjobtitle", "perfecttitle"})
            dialog("RoundCompleteDlg")->sprite(title)->setVisible(false);
        shop->customersServed = k.served;
        shop->timeLeft = 1;
        // Step 25 of 26: the next step completes the second and takes timeLeft from 1 to 0.
        shop->frameInSecond = 25;
        // The page comes 40 steps after the time ran out.
        steps(1);
        EXPECT_TRUE(shop->dayOver) << k.served;
        int32_t waited = 0;
        // The limit of 60 lets a page that never comes fail the check below instead of looping for
        // ever.
        while (!canvas->roundFailDialog->isVisible() && !canvas->roundCompleteDialog->isVisible() && waited < 60) {
            steps(1);
            ++waited;
        }
        EXPECT_NEAR(waited, 40, 1) << k.served;
        const bool passed = k.served >= 10;
        EXPECT_EQ(canvas->roundFailDialog->isVisible(), !passed) << k.served;
        EXPECT_EQ(canvas->roundCompleteDialog->isVisible(), passed) << k.served;
        // start() clears the recorded sounds, so the count covers this row alone.
        EXPECT_EQ(count(k.sound), 1) << k.served;
        if (passed) {
            auto* star = dynamic_cast<sprite::AnimateSprite*>(dialog("RoundCompleteDlg")->sprite("Star"));
            EXPECT_EQ(star->currentFrame, k.starFrame) << k.served;
            EXPECT_TRUE(dialog("RoundCompleteDlg")->sprite(k.title)->isVisible()) << k.served;
            EXPECT_EQ(text("RoundCompleteDlg", "RCText"), k.text);
        } else {
            EXPECT_EQ(text("RoundFailDlg", "RFText"), k.text);
        }
    }
    // The best of the day stays at its highest.
    EXPECT_EQ(record().bestServed[2][1], 15);
    // The last row left 15 as the best of shop 3's day 2, stored at [2][1]. A later day with 12
    // served must not lower it.
    start(2);
    shop->customersServed = 12;
    shop->endDay(false);
    EXPECT_EQ(record().bestServed[2][1], 15);
}

TEST_F(ShopTest, TheLowTimeWarningAndTheTickingFollowTheClockAndThePause)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    shop->customersTotal = 0;
    // At 26 steps a second the clock reads 15 after the first 26 steps, when the warning shows,
    // and 11 after four seconds more, still without a loop. Loop 53 starts as it reaches 10.
    shop->timeLeft = 16;
    steps(26);
    EXPECT_TRUE(shop->sprite("lowtime")->isVisible());
    steps(26 * 4);
    EXPECT_EQ(shop->timeLeft, 11);
    EXPECT_TRUE(canvas->loops.empty());
    steps(26);
    EXPECT_EQ(canvas->loops, std::vector<int32_t>{53});
    steps(26 * 2);
    EXPECT_EQ(shop->timeLeft, 8);
    shop->setPaused(true);
    EXPECT_TRUE(shop->sprite("pauseScreen")->isVisible());
    // Nearly four seconds' worth of steps, which would take the clock below 8 if the pause did not
    // hold it.
    steps(100);
    EXPECT_EQ(shop->timeLeft, 8);
    // Emptied so that the 53 found after the pause must come from resuming, not from the first
    // start.
    canvas->loops.clear();
    shop->setPaused(false);
    EXPECT_FALSE(shop->sprite("pauseScreen")->isVisible());
    EXPECT_EQ(canvas->loops, std::vector<int32_t>{53});
    EXPECT_EQ(canvas->screen, larder2::Larder2Canvas::shopDay);
}

TEST_F(ShopTest, ShopTwelvesLastDayWonGoesStraightToTheCanvas)
{
    load(kFiveItems, kFiveTexts);
    start(5, 12);
    // start() does not touch the result pages, so the page is hidden here for its later state to
    // show what endDay did.
    canvas->roundCompleteDialog->setVisible(false);
    shop->customersServed = 10;
    shop->endDay(false);
    EXPECT_FALSE(canvas->roundCompleteDialog->isVisible());
    EXPECT_EQ(canvas->day, larder2::Larder2Canvas::kGameCompleted);
}

// The time is what has gone from 30000 seconds, plus the steps of the current second turned into
// tenths. With 12 steps of 26 that is 4.6 tenths, kept as 5, so 83 seconds give 835; 10 steps are
// 3.8, kept as 4, so 80 seconds give 804.
TEST_F(ShopTest, ABlitzTimeCountsTenthsAndOnlyAFirstPlaceIsARecord)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t seconds;
        int32_t steps;
        int32_t tenths;
        bool record;
    };
    // Higher than each row's time, so the first row sets it. The expected best then runs 835, 835,
    // 804, as a lower time is better and the 900 between changes nothing.
    int32_t best = 100000;
    for (const Case& k : {Case{83, 12, 835, true}, Case{90, 0, 900, false}, Case{80, 10, 804, true}}) {
        start(0);
        canvas->roundCompleteDialog->setVisible(false);
        // The clock is set back from 30000 and endDay called directly, so no steps run and
        // frameInSecond stays as the row gives it.
        shop->timeLeft = 30000 - k.seconds;
        shop->frameInSecond = k.steps;
        shop->endDay(false);
        best = std::min(best, k.tenths);
        EXPECT_EQ(record().blitzTimes[2][0], best) << k.seconds;
        EXPECT_TRUE(canvas->roundCompleteDialog->isVisible());
        EXPECT_EQ(text("RoundCompleteDlg", "RCText"), k.record ? "A new best!" : "Not your best.");
        EXPECT_EQ(dialog("RoundCompleteDlg")->sprite("newrecordtitle")->isVisible(), k.record);
        EXPECT_EQ(count(k.record ? 28 : 27), 1) << k.seconds;
    }
}

} // namespace
} // namespace larder2_test
