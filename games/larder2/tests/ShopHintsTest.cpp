// A shop day's hints: the hint button and its stock, the scene hints and
// their days, the sparkle an idle player gets and where it goes, and the
// hint tutorial of shop 11's first day.
#include "games/larder2/tests/ShopFixture.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/util/Random.h"

#include <set>
#include <string>

namespace larder2_test {
namespace {

// The hint parts of a scene: the stock, its button, the hints page's
// button, scene hints 1-7 in a row at y = 300, the tutorial bubble and the
// twinkle.
std::string hintParts()
{
    std::string lines = "  numhints NumberSprite 100 4\n  buttonhint RectButtonSprite 140 4 30 20 1\n"
                        "  morehints RectButtonSprite 700 4 40 20 1\n  hint_popup_bubble Sprite \"dot.png\" 0 0\n"
                        "  Twinkles SparkleSprite \"dot.png\" 0 0 1 1\n";
    for (int32_t n = 1; n <= 7; ++n)
        lines += "  hint_" + std::to_string(n) + " Sprite \"dot.png\" " + std::to_string(40 + 60 * n) + " 300\n";
    return lines;
}

bool enabled(sprite::SpriteBase* s)
{
    sprite::ButtonMixin* button = s ? sprite::ButtonMixin::of(s) : nullptr;
    return button && button->isEnabled();
}

std::set<int32_t> shownHints(Larder2Shop* shop)
{
    std::set<int32_t> hints;
    for (int32_t n = 1; n <= 7; ++n)
        if (shown(shop, "hint_" + std::to_string(n)))
            hints.insert(n);
    return hints;
}

TEST_F(ShopTest, TheHintButtonSpendsTheStockAndACollectedHintAddsToIt)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    record().hintsOwned = 0;
    start(2);
    // A normal day starts with at least one hint.
    EXPECT_EQ(record().hintsOwned, 1);
    sprite::SpriteBase* button = shop->sprite("buttonhint");
    shop->changeHints(0);
    EXPECT_TRUE(enabled(button));
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    shop->dialogAction("buttonhint");
    EXPECT_EQ(count(50), 1);
    EXPECT_EQ(shop->hintsUsed, 1);
    EXPECT_EQ(record().hintsOwned, 0);
    EXPECT_FALSE(enabled(button));
    shop->changeHints(0);
    EXPECT_FALSE(enabled(button));
    shop->changeHints(-1);
    EXPECT_EQ(record().hintsOwned, 0);

    // Hint 2 shows from day 2; pressed, it flies to the stock in 25 steps.
    press(40 + 120 + 10, 310);
    EXPECT_EQ(count(56), 1);
    EXPECT_FALSE(shown(shop, "hint_2"));
    steps(26);
    EXPECT_EQ(record().hintsOwned, 1);
    EXPECT_EQ(record().hintFound[2][1], 1);
    EXPECT_TRUE(enabled(button));
    EXPECT_EQ(shop->hintsFound, 1);
}

TEST_F(ShopTest, SceneHintsShowFromTheirDayUntilCollectedAndAlwaysInBlitz)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    record().hintFound[2][2] = 1; // hint 3, collected earlier
    struct Case {
        int32_t day;
        std::set<int32_t> hints;
    };
    const Case cases[] = {
        {1, {1, 6}}, {2, {1, 2, 6}}, {4, {1, 2, 4, 6}}, {5, {1, 2, 4, 5, 6}}, {0, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        start(c.day);
        EXPECT_EQ(shownHints(shop), c.hints) << "day " << c.day;
        EXPECT_EQ(shop->sprite("morehints")->isVisible(), true);
    }
    // A blitz collection is not kept.
    start(0);
    press(40 + 240 + 10, 310);
    steps(26);
    EXPECT_EQ(record().hintFound[2][3], 0);
    EXPECT_EQ(shop->blitzHints, 1);
}

TEST_F(ShopTest, AnIdlePlayerGetsASparkleAfter43SecondsThenEvery17UntilAServing)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    start(2);
    // Every scene hint gone: the sparkle always finds the customer's copy.
    for (int32_t n = 1; n <= 7; ++n)
        shop->sprite(("hint_" + std::to_string(n)).c_str())->setVisible(false);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    shop->nextCustomerDelay = 1 << 20;
    auto seconds = [this](int32_t n) { steps(26 * n); };
    seconds(42);
    EXPECT_EQ(shop->autoHints, 0);
    seconds(1);
    EXPECT_EQ(shop->autoHints, 1);
    EXPECT_TRUE(shop->twinkles->isVisible());
    seconds(17);
    EXPECT_EQ(shop->autoHints, 2);
    serve(c);
    EXPECT_FALSE(shop->twinkles->isVisible());
    seconds(20);
    EXPECT_EQ(shop->autoHints, 2);
}

TEST_F(ShopTest, TheHintTutorialHoldsTheDayUntilHintSevenArrives)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    start(1, 11);
    // The opening page of shop 11's first day.
    shop->dialogAction("GSHTPPlay");
    EXPECT_EQ(shownHints(shop), (std::set<int32_t>{7}));
    EXPECT_EQ(shop->hintsInScene, 2);
    steps(26 * 43);
    ASSERT_TRUE(shop->hintTutorialActive);
    EXPECT_EQ(record().hintTutorialSeen, 1);
    EXPECT_TRUE(shown(shop, "hint_popup_bubble"));
    EXPECT_EQ(count(56), 1);

    // The clock stands; presses elsewhere do nothing.
    const int32_t time = shop->timeLeft;
    steps(60);
    EXPECT_EQ(shop->timeLeft, time);
    shop->dialogAction("buttonhint");
    EXPECT_EQ(count(50), 0);
    press(400, 200);
    EXPECT_EQ(shop->wrongClicks, 0);

    press(40 + 420 + 10, 310);
    EXPECT_FALSE(shown(shop, "hint_popup_bubble"));
    steps(26);
    EXPECT_FALSE(shop->hintTutorialActive);
    EXPECT_TRUE(dialog("HintsDlg")->isVisible());
    EXPECT_TRUE(shown(shop, "hint_1"));
    EXPECT_TRUE(shop->paused);
    // Hint 7 keeps no flag.
    for (int32_t n = 0; n < ProgressRecord::kHints; ++n)
        EXPECT_EQ(record().hintFound[10][n], 0);

    shop->dialogAction("HContinue");
    EXPECT_FALSE(dialog("HintsDlg")->isVisible());
    EXPECT_FALSE(shop->paused);
    EXPECT_TRUE(shop->twinkles->isVisible());
    EXPECT_EQ(static_cast<larder_shared::SparkleSprite*>(shop->twinkles)->centreX, shop->sprite("hint_1")->x());
    steps(26);
    EXPECT_EQ(shop->timeLeft, time - 1);

    // Collecting hint 1 then keeps it for later days.
    press(40 + 60 + 10, 310);
    steps(26);
    EXPECT_EQ(record().hintFound[10][0], 1);
}

TEST_F(ShopTest, WithoutHintSevenTheTutorialDoesNotStart)
{
    load(kFiveItems, kFiveTexts);
    start(1, 11);
    shop->dialogAction("GSHTPPlay");
    steps(26 * 44);
    EXPECT_FALSE(shop->hintTutorialActive);
    EXPECT_EQ(record().hintTutorialSeen, 0);
    EXPECT_LT(shop->timeLeft, 300 - 43);
}

// A seed whose first draw of 0..4 is 3, or one whose first is not.
uint32_t seedDrawingThree(bool three)
{
    for (uint32_t seed = 1;; ++seed) {
        util::Random probe;
        probe.setSeed(seed);
        if ((probe.nextInt(4) == 3) == three)
            return seed;
    }
}

TEST_F(ShopTest, AnAutomaticSparkleGoesToASceneHintOnAThreeElseToTheWantedCopy)
{
    load(kFiveItems + hintParts(), kFiveTexts);
    start(2);
    Customer* c = arrive();
    ASSERT_NE(c, nullptr);
    auto* twinkle = dynamic_cast<larder_shared::SparkleSprite*>(shop->twinkles);
    ASSERT_NE(twinkle, nullptr);
    ShopItem* wanted = shop->itemNamed(Customer::getName(*c));
    ASSERT_NE(wanted, nullptr);
    struct Case {
        bool three;
        sprite::SpriteBase* at;
        int32_t period;
    };
    const Case cases[] = {{true, shop->sprite("hint_1"), 75}, {false, wanted->sprites[0]->sprite, 36}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.three ? "three" : "other");
        shop->random.setSeed(seedDrawingThree(k.three));
        shop->showAutoSparkle();
        EXPECT_TRUE(twinkle->isVisible());
        EXPECT_EQ(twinkle->period, k.period);
        EXPECT_EQ(twinkle->centreX, k.at->x());
        EXPECT_EQ(twinkle->centreY, k.at->y());
    }
}

} // namespace
} // namespace larder2_test
