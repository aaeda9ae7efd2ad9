// A shop day's customers and the player's presses: arrivals and their
// delays, a press that serves or counts as wrong, the lockout after wrong
// clicks, the serving sounds and the stars a served customer earns.
#include "games/larder2/tests/ShopFixture.h"
#include "oldengine/sprite/RadialSpritePSX.h"

#include <set>
#include <string>
#include <vector>

namespace larder2_test {
namespace {

TEST_F(ShopTest, CustomersArriveAfterTheirDelays)
{
    std::string scene;
    std::vector<std::string> texts;
    for (int32_t k = 1; k <= 20; ++k) {
        scene += item(k, k, "p0.png", 35 * k, 100 + (k % 2) * 100);
        texts.push_back("t" + std::to_string(k) + ":1");
    }
    load(scene, texts);
    for (int32_t day : {2, 0}) {
        start(day);
        std::vector<int32_t> arrivals;
        for (int32_t step = 1; step <= 200; ++step) {
            const int32_t before = shop->customersSpawned;
            steps(1);
            if (shop->customersSpawned > before)
                arrivals.push_back(step);
        }
        EXPECT_EQ(arrivals, (std::vector<int32_t>{51, 56, 62, 69, 77})) << day;
        // The customers stand at their places.
        EXPECT_EQ(shop->customers[4]->x(), 643);
        EXPECT_EQ(shop->customers[4]->y(), 510);
        std::set<int32_t> looks;
        for (Customer* c : shop->customers)
            looks.insert(c->look);
        EXPECT_EQ(looks.size(), 5u);

        // One leaves: the checks come 10 apart while five have come, then
        // 31 (13 in blitz).
        arrivals.clear();
        shop->releaseCustomer(shop->customers[2]);
        for (int32_t step = 1; step <= 100; ++step) {
            const int32_t before = shop->customersSpawned;
            steps(1);
            if (shop->customersSpawned > before) {
                arrivals.push_back(step);
                shop->releaseCustomer(shop->customers[2]);
            }
        }
        ASSERT_GE(arrivals.size(), 3u) << day;
        EXPECT_EQ(arrivals[1] - arrivals[0], 10) << day;
        EXPECT_EQ(arrivals[2] - arrivals[1], day == 0 ? 13 : 31) << day;
        EXPECT_EQ(count(18), int32_t(arrivals.size())) << day;
    }
}

TEST_F(ShopTest, PressesServeTheWantedItemUnderAnUnwantedOneAndCountWrongClicksInTheScene)
{
    // The fig lies on the apple; the only customer wants the apple.
    load(item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 100, 100), {"apple:1", "fig:1"});
    start(2);
    shop->itemNamed("fig:1")->requested = true;
    Customer* c = arrive();
    ASSERT_STREQ(Customer::getName(*c).c_str(), "apple:1");
    press(120, 120);
    EXPECT_EQ(c->toFind, 0);
    EXPECT_FALSE(shop->sprite("item_1")->isVisible());
    // The burst starts at the item's place, its top-left corner.
    EXPECT_TRUE(shop->itemBurst->isVisible());
    EXPECT_EQ(shop->itemBurst->x(), 100);
    EXPECT_EQ(shop->itemBurst->y(), 100);
    EXPECT_TRUE(shop->sprite("item_2")->isVisible());
    EXPECT_EQ(record().itemSoldDay[2][0], 2);
    EXPECT_EQ(count(21), 1);
    EXPECT_EQ(count(25), 1);

    struct Case {
        int32_t y;
        bool wrong;
    };
    for (const Case& k : {Case{30, false}, Case{31, true}, Case{514, true}, Case{515, false}}) {
        shop->wrongClicks = 0;
        press(600, k.y);
        EXPECT_EQ(shop->wrongClicks, k.wrong ? 1 : 0) << k.y;
    }
    // The unwanted fig counts as a wrong click.
    shop->wrongClicks = 0;
    press(120, 120);
    EXPECT_EQ(shop->wrongClicks, 1);
}

TEST_F(ShopTest, FourWrongClicksWithinTwoSecondsLockThePlayerOutForFour)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t gap;
        bool locks;
    };
    for (const Case& k : {Case{10, true}, Case{20, false}}) {
        start(2);
        int32_t lockedAt = -1;
        for (int32_t i = 0; i < 4; ++i) {
            press(600, 300);
            if (shop->lockedOut && lockedAt < 0)
                lockedAt = i * k.gap;
            steps(k.gap);
        }
        EXPECT_EQ(lockedAt, k.locks ? 3 * k.gap : -1) << k.gap;
        EXPECT_EQ(count(55), k.locks ? 1 : 0) << k.gap;
        if (!k.locks)
            continue;
        EXPECT_TRUE(shop->sprite("noGoCursor")->isVisible());
        // Presses meet the lockout without a sound or a count.
        press(600, 300);
        EXPECT_EQ(count(55), 1);
        EXPECT_EQ(shop->lockouts, 1);

        // Over the top bar the arrow; below it the no-go picture follows.
        move(400, 30);
        EXPECT_FALSE(shop->sprite("noGoCursor")->isVisible());
        move(400, 31);
        EXPECT_TRUE(shop->sprite("noGoCursor")->isVisible());
        EXPECT_EQ(shop->sprite("noGoCursor")->x(), 384);
        EXPECT_EQ(shop->sprite("noGoCursor")->y(), 15);

        // Free 100 steps after the fourth click.
        steps(100 - k.gap - 1);
        EXPECT_TRUE(shop->lockedOut);
        steps(1);
        EXPECT_FALSE(shop->lockedOut);
        EXPECT_FALSE(shop->sprite("noGoCursor")->isVisible());
    }
}

TEST_F(ShopTest, TheServingSoundRisesFromTheNinthServedAndTheLastHasItsOwn)
{
    load(kFiveItems, kFiveTexts);
    struct Case {
        int32_t served;
        int32_t sound;
        int32_t comboAfter;
    };
    for (const Case& k : {Case{8, 21, 0}, Case{9, -1, 1}, Case{13, -1, 5}, Case{14, 23, 4}}) {
        start(2);
        Customer* c = arrive();
        shop->customersServed = k.served;
        shop->comboStep = k.served == 14 ? 4 : k.served - 9;
        serve(c);
        if (k.sound >= 0) {
            EXPECT_EQ(count(k.sound), 1) << k.served;
        }
        EXPECT_EQ(count(21) + count(23), k.sound >= 0 ? 1 : 0) << k.served;
        EXPECT_EQ(shop->comboStep, k.comboAfter) << k.served;
        EXPECT_EQ(count(25), 1) << k.served;
    }
}

TEST_F(ShopTest, ServedCustomersEarnStarsInPlaceThenFlyingAndTheFifteenthEndsTheDay)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    struct Case {
        int32_t served;
        const char* flying;
    };
    for (const Case& k :
         {Case{0, nullptr}, Case{8, nullptr}, Case{9, "bronzeStar1"}, Case{12, "silverStar1"}, Case{14, "goldStar1"}}) {
        start(2);
        Customer* c = arrive();
        shop->customersServed = k.served;
        shop->customersTotal = 15;
        serve(c);
        // The copy shows for 12 steps and flies for 25 to the customer.
        const lang::String star = lang::String("star") + (k.served + 1);
        int32_t delivered = 0;
        while (shop->customers[0] && delivered < 60) {
            steps(1);
            ++delivered;
        }
        EXPECT_EQ(delivered, 12 + 25) << k.served;
        // The fifteenth ends the day with time left.
        EXPECT_EQ(scheduledCount("endLevel"), k.served == 14 ? 52 : -1) << k.served;
        EXPECT_EQ(shop->dayOver, k.served == 14) << k.served;
        if (!k.flying) {
            EXPECT_TRUE(shop->sprite(star)->isVisible()) << k.served;
            continue;
        }
        EXPECT_FALSE(shop->sprite(star)->isVisible()) << k.served;
        EXPECT_TRUE(shop->sprite(k.flying)->isVisible()) << k.served;
        // It rises over its frames, then flies 17 steps to its place.
        steps(1 + 17 + 1);
        EXPECT_TRUE(shop->sprite(star)->isVisible()) << k.served;
        EXPECT_FALSE(shop->sprite(k.flying)->isVisible()) << k.served;
        EXPECT_EQ(count(59), 1) << k.served;
    }
}

} // namespace
} // namespace larder2_test
