// A shop level's clicks: a press that serves, wrong clicks and the lockout
// they earn, and the pause key.
#include "games/larder4/tests/ShopFixture.h"

#include <vector>

namespace larder4_test {
namespace {

TEST_F(ShopTest, AClickServesTheWantedItemUnderAnUnwantedOne)
{
    // "fig" lies on top of "apple"; the only customer wants the apple.
    load(item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 100, 100), {"apple@1", "fig@1"});
    start(1);
    shop->itemNamed("fig@1")->requested = true;
    Customer* c = arrive();
    ASSERT_STREQ(Customer::getName(*c).c_str(), "apple@1");
    EXPECT_EQ(press(120, 120), 3);
    EXPECT_EQ(c->toFind, 0);
    EXPECT_FALSE(shop->sprite("item_1")->isVisible());
    EXPECT_TRUE(shop->sprite("item_2")->isVisible());
    EXPECT_EQ(shop->wrongClicks, 0);
    EXPECT_EQ(record().itemTagsB[1][0], 1);
}

TEST_F(ShopTest, WrongClicksCountOnlyInThePlayArea)
{
    load(item(1, 1, "p0.png", 100, 8), {"apple@1"});
    start(1);
    Customer* c = arrive();
    // The top bar: the item there is not served and nothing counts.
    press(120, 26);
    EXPECT_EQ(c->toFind, 1);
    struct Case {
        int32_t y;
        bool wrong;
    };
    for (const Case& k : {Case{28, false}, Case{31, true}, Case{514, true}, Case{515, false}}) {
        shop->wrongClicks = 0;
        press(600, k.y);
        EXPECT_EQ(shop->wrongClicks, k.wrong ? 1 : 0) << k.y;
    }
}

TEST_F(ShopTest, FourWrongClicksWithinTwoSecondsLockTheLevel)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    for (int32_t i = 0; i < 4; ++i) {
        press(600, 300);
        steps(10);
    }
    EXPECT_TRUE(shop->lockedOut);
    EXPECT_EQ(shop->lockouts, 1);
    EXPECT_TRUE(shop->sprite("noGoCursor")->isVisible());
    // Clicks while locked only sound.
    press(600, 300);
    EXPECT_EQ(canvas->played.back(), 58);
    steps(100);
    EXPECT_FALSE(shop->lockedOut);
    EXPECT_FALSE(shop->sprite("noGoCursor")->isVisible());

    // Three, a pause of more than two seconds, one more: no lockout.
    start(1);
    for (int32_t i = 0; i < 3; ++i)
        press(600, 300);
    steps(60);
    press(600, 300);
    EXPECT_FALSE(shop->lockedOut);
    EXPECT_EQ(shop->wrongClicks, 1);
}

TEST_F(ShopTest, ThePauseKeyStopsTheClockAndTheCustomers)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    steps(30);
    window::Event key(shop, shop, window::Event::keyTyped);
    key.key = 'p';
    shop->keyTyped(&key);
    const int32_t time = shop->timeLeft;
    const int32_t frame = shop->frameInSecond;
    steps(200);
    EXPECT_EQ(shop->timeLeft, time);
    EXPECT_EQ(shop->frameInSecond, frame);
    EXPECT_EQ(shop->customersSpawned, 0);
    EXPECT_TRUE(shop->sprite("pauseScreen")->isVisible());
    key.key = 'P';
    shop->keyTyped(&key);
    EXPECT_FALSE(shop->sprite("pauseScreen")->isVisible());
    steps(22);
    EXPECT_EQ(shop->customersSpawned, 1);
}

} // namespace
} // namespace larder4_test
