// A shop level's end: the clock, the last customer and the stars, the
// result and its trophies, a replay, a blitz time, and the road map's
// miles after the first shop.
#include "games/larder4/RoadMap.h"
#include "games/larder4/tests/ShopFixture.h"
#include "games/larder_shared/RainSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/NumberSprite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace larder4_test {
namespace {

// The level is ended by the clock with the served count set by hand, so each rating border is met
// from both sides: 9 fails, 10 to 12 show star frame 0, 13 and 14 frame 1, and 15 frame 2 with the
// other title.
TEST_F(ShopTest, TheClockEndsTheLevelAndTheServedCountRatesIt)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t served;
        bool passed;
        int32_t starFrame;
        const char* title;
    };
    // The failing case's -1 and null title are never read, because the star and title checks run
    // only for a passed level.
    const Case cases[] = {{9, false, -1, nullptr},       {10, true, 0, "goodjobtitle"}, {12, true, 0, "goodjobtitle"},
                          {13, true, 1, "goodjobtitle"}, {14, true, 1, "goodjobtitle"}, {15, true, 2, "perfecttitle"}};
    // All cases share one canvas, so both dialogs and both titles are hidden first; otherwise the
    // "goodjobtitle" left by an earlier case could satisfy a later check.
    for (const Case& k : cases) {
        start(1);
        canvas->roundCompleteDialog->setVisible(false);
        canvas->roundFailDialog->setVisible(false);
        for (const char* title : {"goodjobtitle", "perfecttitle"})
            static_cast<sprite::DialogSprite*>(canvas->sprite("RoundCompleteDlg"))->sprite(title)->setVisible(false);
        shop->customersServed = k.served;
        shop->timeLeft = 1;
        // With one second left and the frame counter at 25, a single step uses up the clock.
        shop->frameInSecond = 25;
        steps(1);
        EXPECT_TRUE(shop->levelOver);
        EXPECT_EQ(scheduledCount("endLevel"), 25) << k.served;
        // This covers the whole chain of delays: 25 steps to "endLevel", 25 to the trophy check
        // and 2 to "reallyEndLevel", which brings up the result.
        steps(25 + 25 + 2);
        EXPECT_EQ(canvas->roundFailDialog->isVisible(), !k.passed) << k.served;
        EXPECT_EQ(canvas->roundCompleteDialog->isVisible(), k.passed) << k.served;
        if (k.passed) {
            auto* star = dynamic_cast<sprite::AnimateSprite*>(
                static_cast<sprite::DialogSprite*>(canvas->sprite("RoundCompleteDlg"))->sprite("Star"));
            EXPECT_EQ(star->currentFrame, k.starFrame) << k.served;
            EXPECT_TRUE(showing("RoundCompleteDlg", k.title)) << k.served;
            EXPECT_EQ(record().visitPassed[1][0], 1);
        } else {
            EXPECT_EQ(text("RoundFailDlg", "RFText"), "Only 9 served.");
        }
    }
    // The indexes count from zero, so [1][0] is level 2 at visit 1. The cases rise in served
    // count, so 15 is both the last score and the best.
    EXPECT_EQ(record().roundScores[1][0], 15);
    EXPECT_EQ(text("RoundCompleteDlg", "RCText"), "Perfect! All 15 served.");
}

TEST_F(ShopTest, TheLastCustomerEndsTheLevelTwentyStepsLater)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    Customer* c = arrive();
    // Setting 14 of 15 served makes the one customer standing here the last, without playing
    // through the others.
    shop->customersServed = 14;
    shop->customersTotal = 15;
    // The item is looked up by the customer's own request, so the press hits the right sprite
    // whichever of the five items was chosen.
    auto* wanted = dynamic_cast<larder4::ShopItemSprite*>(shop->itemNamed(Customer::getName(*c))->sprites[0]->sprite);
    ASSERT_NE(wanted, nullptr);
    press(wanted->left() + 20, wanted->top() + 20);
    // The served count may rise some steps after the press. The loop stops at the very step it
    // reaches 15, so the delay checked below is still at its full 20; the bound of 60 keeps a
    // failure from hanging the test.
    for (int32_t step = 0; step < 60 && shop->customersServed < 15; ++step)
        steps(1);
    EXPECT_EQ(shop->customersServed, 15);
    EXPECT_TRUE(shop->levelOver);
    EXPECT_EQ(scheduledCount("endLevel"), 20);
    EXPECT_NE(std::find(canvas->played.begin(), canvas->played.end(), 14), canvas->played.end());
}

TEST_F(ShopTest, StarsTenToFifteenFlyInWithTheirSounds)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    for (int32_t n = 1; n <= 15; ++n)
        shop->showStar(n);
    // Fifteen calls give only six sounds: stars 1 to 9 are silent, 10 to 12 play sound 10, 13 and
    // 14 play 11, and 15 plays 12. The list holds nothing else because start() clears it.
    EXPECT_EQ(canvas->played, (std::vector<int32_t>{10, 10, 10, 11, 11, 12}));
    for (int32_t n = 1; n <= 15; ++n)
        EXPECT_TRUE(shop->sprite(lang::String("star") + n)->isVisible()) << n;
}

TEST_F(ShopTest, AReplayOfLevelOneFromTheResultShowersNewConfetti)
{
    // The item texts are loaded under level 1's names, and the level is started by hand because
    // start() always picks level 2.
    load(kFiveItems, kFiveTexts, 1);
    shop->setLevelNumber(1);
    shop->startLevel(1);
    shop->setVisible(true);
    sprite::SpriteBase* spent = shop->confetti;
    ASSERT_NE(spent, nullptr);
    // The extra reference keeps the old shower alive after the shop drops it. Without it the
    // visibility check could read a freed sprite, and a new shower could reuse the same address
    // and look unchanged.
    spent->addRef();
    shop->dialogAction("RCReplay");
    EXPECT_NE(shop->confetti, nullptr);
    EXPECT_NE(shop->confetti, spent);
    EXPECT_TRUE(shop->confetti->isVisible());
    EXPECT_FALSE(spent->isVisible()) << "the spent shower leaves the scene";
    spent->release();
}

TEST_F(ShopTest, TheFirstShopAtItsFirstVisitShowsTheRecordsMilesOnTheRoadMap)
{
    load(kFiveItems, kFiveTexts);
    larder4::RoadMap* map = canvas->roadMap;
    ASSERT_NE(map, nullptr);
    // The fixture's road map gets its counters here, set to 900 so that an untouched counter can
    // be told from one that took the record's 40. The map keeps its own reference, so the test's
    // is released.
    for (const char* counter : {"odometernumbers", "numtripcomplete"}) {
        auto* number = new sprite::NumberSprite();
        map->addNamedSprite(counter, number);
        number->setValue(900);
        number->release();
    }
    auto miles = [map](const char* counter) {
        return dynamic_cast<sprite::NumberSprite*>(map->sprite(counter))->getDisplayValue();
    };
    record().odometerMiles = 40;
    // Visit 2 has to come first: once visit 1 has written 40, a counter wrongly updated by visit 2
    // could no longer be noticed.
    start(2);
    EXPECT_EQ(miles("odometernumbers"), 900) << "only the first visit";
    start(1);
    EXPECT_EQ(miles("odometernumbers"), 40);
    EXPECT_EQ(miles("numtripcomplete"), 40);
}

TEST_F(ShopTest, ABlitzTimeCountsStepsAsTwentyFifthsOfASecond)
{
    load(kFiveItems, kFiveTexts);
    start(0);
    // The time is stored in tenths of a second: 95 seconds gone give 950, and 13 of 25 steps are
    // 0.52 seconds, which adds 5, so 955 is expected.
    shop->timeLeft = 30000 - 95;
    shop->frameInSecond = 13;
    // Sending the command directly skips the wait for it. It is in capitals while the schedule is
    // searched for "endLevel", so the level must match it without regard to case.
    shop->handleAction(canvas, "ENDLEVEL");
    EXPECT_TRUE(shop->paused);
    EXPECT_EQ(record().blitzTimes[1][0], 955);
    EXPECT_TRUE(shop->newRecord);
    EXPECT_EQ(scheduledCount("Delay check trophies"), 25);
}

const char* const kTrophyDialog = "  ShopUnlockDlg DialogSprite:+su.txt 100 100 600 400 1 0\n";
// "newtrophys" has 16 frames, and the frame shown is the trophy's number, which lets the test read
// off which trophy is being presented.
const char* const kTrophyChildren = R"(<sprites>
  TrophyTitle Sprite "dot.png" 0 0
  newtrophys AnimateSprite "bubble.png" 0 0 16 1
  SUText NewFontSprite 0 0 1
  SUContinue RectButtonSprite 0 0 10 10 1
<end>)";

// checkTrophies() presents one trophy and pauses the shop; each "NewTrophyContinue" moves on to
// the next, and only after the last does the level's end go on.
TEST_F(ShopExtrasTest, TrophiesArePresentedOneByOneBeforeTheResult)
{
    load(kFiveItems, kFiveTexts, 2, kTrophyDialog, {{"su.txt", kTrophyChildren}});
    start(1);
    // Nothing to earn while the level runs: no result yet.
    shop->checkTrophies();
    EXPECT_EQ(scheduledCount("reallyEndLevel"), -1);

    // All sixteen plates found, all 15 customers served and 200 seconds left together earn exactly
    // the three trophies 4, 15 and 6.
    std::fill_n(record().licencePlateFound, 16, uint8_t(1));
    shop->customersServed = 15;
    shop->timeLeft = 200;
    shop->levelOver = true;
    sprite::DialogSprite* trophyDialog = canvas->shopUnlockDialog;
    ASSERT_NE(trophyDialog, nullptr);
    // These are hidden beforehand so that finding them visible later proves checkTrophies() showed
    // them.
    for (const char* hidden : {"TrophyTitle", "newtrophys"})
        trophyDialog->sprite(hidden)->setVisible(false);
    shop->sprite("blackdrop")->setVisible(false);
    shop->checkTrophies();
    EXPECT_EQ(text("ShopUnlockDlg", "SUText"), "A trophy: Speedy");
    EXPECT_EQ(std::count(canvas->played.begin(), canvas->played.end(), 9), 1);
    for (const char* shown : {"TrophyTitle", "newtrophys"})
        EXPECT_TRUE(trophyDialog->sprite(shown)->isVisible()) << shown;
    EXPECT_TRUE(shop->sprite("blackdrop")->isVisible());
    std::vector<int32_t> shown;
    // The limit of five ends the loop even if the dialog never closes.
    while (trophyDialog->isVisible() && shown.size() < 5) {
        EXPECT_TRUE(shop->paused);
        // The button is still looked up as "SUContinue" while its name field is changed, so its
        // press is told apart from the dialog's ordinary one. The old name must be back after the
        // last trophy.
        EXPECT_STREQ(trophyDialog->sprite("SUContinue")->name.c_str(), "NewTrophyContinue");
        shown.push_back(static_cast<sprite::AnimateSprite*>(trophyDialog->sprite("newtrophys"))->currentFrame);
        shop->dialogAction("NewTrophyContinue");
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{4, 15, 6}));
    EXPECT_EQ(record().trophies[4] + record().trophies[15] + record().trophies[6], 3);
    EXPECT_STREQ(trophyDialog->sprite("SUContinue")->name.c_str(), "SUContinue");
    EXPECT_FALSE(shop->paused);
    EXPECT_FALSE(shop->sprite("blackdrop")->isVisible());
    EXPECT_EQ(scheduledCount("reallyEndLevel"), 2);
}

// The flash of trophy 15 uses "+Trophy_016": it rises at the middle, settles,
// then fades on its way up and goes. A trophy without its picture flashes
// nothing.
TEST_F(ShopExtrasTest, ATrophyFlashRisesSettlesAndFadesUpwardThenGoes)
{
    // The picture's name is "Trophy_0" followed by the trophy's number plus one: 15 gives
    // "Trophy_016" and 3 gives "Trophy_04", which is left out on purpose. The 40 by 10 picture
    // splits into four frames of 10 by 10.
    load(kFiveItems, kFiveTexts, 2, "",
         {{"Trophy_016", testing_support::makePng(40, 10, std::vector<uint32_t>(400, 0xFFFFFFFFu))}});
    start(1);
    const int32_t before = shop->childCount();
    shop->awardTrophy(3);
    EXPECT_EQ(shop->childCount(), before) << "no \"+Trophy_04\"";

    shop->awardTrophy(15);
    ASSERT_EQ(shop->childCount(), before + 1);
    // New children go to the end of the list, so the old count is the flash's index.
    auto* bling = dynamic_cast<sprite::AnimateSprite*>(shop->children.get(before));
    ASSERT_NE(bling, nullptr);
    // The shop drops the flash when it is done; this reference keeps it readable for the checks
    // after the loop.
    bling->addRef();
    EXPECT_EQ(bling->columns, 4);
    EXPECT_EQ(bling->rows, 1);
    EXPECT_EQ(bling->currentFrame, 1);
    EXPECT_EQ(bling->alphaBalance(), 0);
    EXPECT_EQ(bling->x(), 400);
    EXPECT_EQ(bling->y(), 280);
    EXPECT_DOUBLE_EQ(bling->scaleX, 0.1);
    EXPECT_TRUE(bling->isVisible());
    EXPECT_FALSE(record().trophies[15]) << "the check sets the flag, not the flash";

    double largest = 0.0;
    bool settled = false;
    int32_t frames = 0;
    while (shop->children.indexOf(bling) >= 0 && frames < 200) {
        steps(1);
        ++frames;
        largest = std::max(largest, bling->scaleX);
        // Settling needs all three in one step: the peak of 1.3 already passed, the scale back at
        // 1.0 and the alpha balance at 128.
        settled = settled || (largest == 1.3 && bling->scaleX == 1.0 && bling->alphaBalance() == 128);
    }
    EXPECT_DOUBLE_EQ(largest, 1.3);
    EXPECT_TRUE(settled) << "half seen at full size after the rise";
    // The three phases add up to 72 steps, and the window accepts 72 to 81.
    EXPECT_GE(frames, 16 + 8 + 48);
    EXPECT_LT(frames, 16 + 8 + 48 + 10);
    EXPECT_LT(shop->children.indexOf(bling), 0) << "taken out of the shop";
    EXPECT_FALSE(bling->isVisible());
    EXPECT_EQ(bling->alphaBalance(), 0);
    EXPECT_EQ(bling->x(), 400);
    EXPECT_EQ(bling->y(), 80);
    bling->release();
}

// The plate or squirrel that completes every shop's set flashes its trophy
// at once (sound 9 and the rising picture); one that leaves a set open, or
// whose trophy is owned already, flashes nothing. The flag waits for the
// check at the level's end.
TEST_F(ShopExtrasTest, TheLastPlateOrSquirrelOfAllShopsFlashesItsTrophy)
{
    const std::vector<uint32_t> white(400, 0xFFFFFFFFu);
    load(kFiveItems + "  license ShopItemSprite \"dot.png\" 680 300 128 0 0 0\n"
             + "  squirrel_1 ShopItemSprite \"dot.png\" 700 300 128 0 0 0\n",
         kFiveTexts, 2, "",
         {{"Trophy_016", testing_support::makePng(40, 10, white)},
          {"Trophy_014", testing_support::makePng(40, 10, white)}});
    struct Case {
        const char* found;
        int32_t trophy;
        bool lastOfAll;
        bool owned;
        bool flashes;
    };
    const Case cases[] = {
        {"license", 15, true, false, true},     {"license", 15, false, false, false},
        {"license", 15, true, true, false},     {"squirrel_1", 13, true, false, true},
        {"squirrel_1", 13, false, false, false}, {"squirrel_1", 13, true, true, false},
    };
    // A fresh flash is recognised by its four-by-one frames at the starting point (400, 280).
    // Since it later moves away, the count must be taken right after the find, with no steps
    // between.
    auto flashesShown = [this] {
        int32_t count = 0;
        for (int32_t i = 0; i < shop->childCount(); ++i)
            if (auto* a = dynamic_cast<sprite::AnimateSprite*>(shop->children.get(i)))
                count += a->columns == 4 && a->rows == 1 && a->x() == 400 && a->y() == 280 ? 1 : 0;
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.found) + (c.lastOfAll ? " last" : " not last") + (c.owned ? " owned" : ""));
        ProgressRecord& r = record();
        // Every plate and squirrel is marked found first, then single gaps are opened, so a case
        // differs from a complete set only by the entries cleared below.
        std::fill_n(r.licencePlateFound, 16, uint8_t(1));
        for (auto& shopSquirrels : r.squirrelFound)
            std::fill_n(shopSquirrels, 3, uint8_t(1));
        // Shop 2's own find is the one to come; another shop's gap may stay.
        r.licencePlateFound[1] = 0;
        r.squirrelFound[1][0] = 0;
        if (!c.lastOfAll) {
            r.licencePlateFound[9] = 0;
            r.squirrelFound[9][2] = 0;
        }
        r.trophies[15] = r.trophies[13] = c.owned ? 1 : 0;
        // Starting the level also clears the noted sounds, so sound 9 is counted for this case
        // alone.
        start(2);
        const int32_t before = flashesShown();
        auto* found = dynamic_cast<larder4::ShopItemSprite*>(shop->sprite(c.found));
        ASSERT_NE(found, nullptr);
        if (c.trophy == 15)
            shop->collectibles.findLicencePlate(found);
        else
            shop->collectibles.findSquirrel(found);
        EXPECT_EQ(std::count(canvas->played.begin(), canvas->played.end(), 9), c.flashes ? 1 : 0);
        EXPECT_EQ(flashesShown() - before, c.flashes ? 1 : 0);
        EXPECT_EQ(r.trophies[c.trophy], c.owned ? 1 : 0);
        // Let any flash run out before the next case.
        steps(80);
    }
}

} // namespace
} // namespace larder4_test
