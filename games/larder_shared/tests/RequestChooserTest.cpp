// The choice of a customer's request and the shop-day rules where the
// calendar games differ, on a small scene of item texts and copies.
#include "games/larder_shared/rules/RequestChooser.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "games/larder_shared/tests/FakeRequestScene.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using larder_shared::kLarder2Day;
using larder_shared::kLarderDay;
using larder_shared::kLarderRequests;
using larder_shared::RequestChoice;
using larder_shared::RequestChooser;
using larder_shared::RequestDay;
using larder_shared::RequestRules;
using larder_shared::fakes::FakeScene;

// The day's state of a normal day with full quotas.
struct DayState {
    explicit DayState(int32_t dayNumber, int32_t spawned = 0, int32_t budget = 0)
        : day{dayNumber, false, spawned, false, 0, replay, order, foundBudget, quota}, foundBudget(budget)
    {
    }
    std::vector<int32_t> replay;
    std::vector<int32_t> order;
    std::array<int32_t, 4> quota{9, 9, 9, 9};
    RequestDay day;
    int32_t foundBudget;
};

RequestChoice chooseWith(const RequestRules& rules, FakeScene& scene, RequestDay& day, uint32_t seed = 1)
{
    std::mt19937 generator(seed);
    RequestChooser chooser(rules, [&generator](int32_t max) {
        return std::uniform_int_distribution<int32_t>(0, std::max(max, 0))(generator);
    });
    return chooser.choose(scene, day, int32_t(scene.items.size()));
}

TEST(RequestChooserTest, TheWishCountFollowsTheCopiesTaken)
{
    struct Case {
        int32_t copies;
        int32_t least;
        int32_t most;
    };
    // Larder: one copy 1, two to four 1-2, five or more 2-3.
    for (const Case& c : {Case{1, 1, 1}, Case{3, 1, 2}, Case{6, 2, 3}}) {
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            FakeScene scene;
            scene.add(c.copies);
            DayState state(2);
            const RequestChoice choice = chooseWith(kLarderRequests, scene, state.day, seed);
            ASSERT_EQ(choice.name, 0);
            EXPECT_EQ(int32_t(choice.copies.size()), c.copies);
            seen.insert(choice.count);
        }
        EXPECT_EQ(*seen.begin(), c.least) << c.copies << " copies";
        EXPECT_EQ(*seen.rbegin(), c.most) << c.copies << " copies";
    }
    // Larder2: three copies are always a wish of 2; blitz wants every copy.
    FakeScene three;
    three.add(3);
    DayState normal(2);
    EXPECT_EQ(chooseWith(larder_shared::kLarder2Requests, three, normal.day).count, 2);
    FakeScene six;
    six.add(6);
    DayState blitz(0);
    blitz.order = {0};
    EXPECT_EQ(chooseWith(kLarderRequests, six, blitz.day).count, 6);
}

TEST(RequestChooserTest, ASoldSingleCopyWaitsForTheSixthCustomerAndSpendsTheBudget)
{
    // Item 0's one copy was sold on day 2; item 1 is fresh unless already
    // asked today. Day 4 holds a budget of 3.
    struct Case {
        int32_t spawned;
        int32_t budget;
        bool freshAsked;
        int32_t chosen;
        int32_t budgetAfter;
    };
    ASSERT_EQ(kLarderDay.foundBudget[4], 3);
    for (const Case& c : {Case{4, 3, false, 1, 3}, Case{4, 3, true, 0, 2}, Case{5, 3, true, 0, 2},
                          Case{5, 3, false, -2, 3}, Case{5, 0, true, 0, -1}}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            FakeScene scene;
            scene.add(1);
            scene.add(1);
            scene.sold[0] = 2;
            scene.items[1].requested = c.freshAsked;
            DayState state(4, c.spawned, c.budget);
            const RequestChoice choice = chooseWith(kLarderRequests, scene, state.day, seed);
            // -2: either may come first, the sold one on the budget.
            if (c.chosen == -2) {
                EXPECT_EQ(state.foundBudget, choice.name == 0 ? 2 : 3);
                continue;
            }
            EXPECT_EQ(choice.name, c.chosen) << "spawned " << c.spawned << " budget " << c.budget;
            EXPECT_EQ(state.foundBudget, c.budgetAfter) << "spawned " << c.spawned << " budget " << c.budget;
        }
    }
    // Larder2 never asks a sold single copy again outside a replay.
    FakeScene scene;
    scene.add(1);
    scene.sold[0] = 2;
    DayState larder2(4, 5, 3);
    EXPECT_EQ(chooseWith(larder_shared::kLarder2Requests, scene, larder2.day).name, -1);
}

TEST(RequestChooserTest, TheOwnShopAsksYesterdaysAndSoldItemsWithoutQuota)
{
    FakeScene scene;
    scene.add(1, 4);
    scene.asked[0] = 1;
    scene.sold[0] = 1;
    DayState state(2, 0, 0);
    state.quota = {0, 0, 0, 0};
    EXPECT_EQ(chooseWith(kLarderRequests, scene, state.day).name, -1) << "another shop refuses it";
    state.day.ownShop = true;
    const RequestChoice choice = chooseWith(kLarderRequests, scene, state.day);
    EXPECT_EQ(choice.name, 0);
    // The quota still drops.
    EXPECT_EQ(state.quota[3], -1);
}

TEST(RequestChooserTest, NothingToChooseGivesNoRequest)
{
    struct Case {
        const char* what;
        int32_t day;
        int32_t names;
        std::vector<int32_t> order;
    };
    for (const Case& c : {Case{"no item texts", 2, 0, {}}, Case{"blitz with every text asked", 0, 2, {}}}) {
        FakeScene scene;
        for (int32_t i = 0; i < c.names; ++i)
            scene.add(1);
        DayState state(c.day);
        state.order = c.order;
        EXPECT_EQ(chooseWith(kLarderRequests, scene, state.day).name, -1) << c.what;
    }
    // A blitz text whose copies are all hidden leaves the day.
    FakeScene hidden;
    hidden.add(2);
    hidden.items[0].copies[0].shown = hidden.items[0].copies[1].shown = false;
    hidden.add(1);
    DayState blitz(0);
    blitz.order = {0, 1};
    const RequestChoice choice = chooseWith(kLarderRequests, hidden, blitz.day);
    EXPECT_EQ(choice.name, 1);
    EXPECT_LE(choice.droppedNames, 1);
}

TEST(RequestChooserTest, AReplayedDayAsksItsRecordedRequestsForItsLastCustomers)
{
    FakeScene scene;
    for (int32_t i = 0; i < 6; ++i)
        scene.add(1);
    // Three recorded requests: customers 13 to 15 ask them.
    DayState state(3, 12);
    state.day.replayActive = true;
    state.replay = {4, 5, 2};
    state.day.replayListCount = 3;
    std::set<int32_t> asked;
    for (int32_t i = 0; i < 3; ++i) {
        const RequestChoice choice = chooseWith(kLarderRequests, scene, state.day, uint32_t(i + 1));
        asked.insert(choice.name);
        scene.items[size_t(choice.name)].requested = true;
        ++state.day.customersSpawned;
    }
    EXPECT_EQ(asked, (std::set<int32_t>{2, 4, 5}));
    EXPECT_TRUE(state.replay.empty());
}

TEST(ShopDayRulesTest, LarderHidesAndHoldsBackAsItsColumnSays)
{
    struct Case {
        int32_t shop;
        int32_t larder;
        int32_t larder2;
    };
    for (const Case& c : {Case{2, 13, 18}, Case{5, 30, 18}, Case{1, 30, 18}, Case{12, 0, 18}}) {
        EXPECT_EQ(kLarderDay.hideCap(c.shop), c.larder) << "shop " << c.shop;
        EXPECT_EQ(kLarder2Day.hideCap(c.shop), c.larder2) << "shop " << c.shop;
    }
    // Day 1 shows hint 1 only in Larder, hints 1 and 6 in Larder2; day 6
    // shows all; a collected hint never.
    for (int32_t n = 1; n <= 6; ++n) {
        EXPECT_EQ(kLarderDay.hintShown(n, 1, false), n == 1) << n;
        EXPECT_EQ(kLarder2Day.hintShown(n, 1, false), n == 1 || n == 6) << n;
        EXPECT_TRUE(kLarderDay.hintShown(n, 6, false)) << n;
        EXPECT_FALSE(kLarderDay.hintShown(n, 6, true)) << n;
    }
}

TEST(ShopDayRulesTest, CustomerChecksComeFasterWhileTheFirstFiveArrive)
{
    // A check happens on the step after the delay ran down: spawned 0-5
    // gives 5-10 steps to the next, more 46, on blitz days too.
    for (int32_t spawned = 0; spawned <= 5; ++spawned)
        EXPECT_EQ(kLarderDay.arrivalDelay(spawned, 5, false) + 1, spawned + 5);
    EXPECT_EQ(kLarderDay.arrivalDelay(6, 5, false) + 1, 46);
    EXPECT_EQ(kLarderDay.arrivalDelay(9, 5, true) + 1, 46);
    EXPECT_EQ(kLarder2Day.arrivalDelay(6, 5, true), 12);
    EXPECT_EQ(kLarderDay.flightSteps(true), kLarderDay.flightSteps(false));
    EXPECT_EQ(kLarder2Day.flightSteps(true), (std::array<int32_t, 3>{4, 8, 5}));
}

} // namespace
