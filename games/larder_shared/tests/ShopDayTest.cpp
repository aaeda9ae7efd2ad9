// A shop day's customers and requests (the day's reset, the blitz order,
// replayed requests, the request choice's dropped blitz texts and the
// record's stored days and requests), the copies it shows and its hints.
#include "games/larder_shared/rules/ShopDay.h"
#include "games/larder_shared/rules/DayHints.h"
#include "games/larder_shared/rules/ItemShowing.h"
#include "games/larder_shared/rules/ShopDayRules.h"
#include "games/larder_shared/tests/FakeRequestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using larder_shared::ShopDay;

TEST(ShopDayTest, ANewDayForgetsTheLastAndABlitzDayAsksForEveryText)
{
    ShopDay day;
    day.customersServed = 12;
    day.customersSpawned = 14;
    const int16_t row[ShopDay::kDayCustomers] = {3, -1, 7, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, 40};
    day.loadReplayRow(row, 5);
    // Entries naming no text of the scene are left out.
    EXPECT_TRUE(day.replayActive);
    EXPECT_EQ(day.replayList, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(day.replayListCount, 3);

    day.resetCustomers();
    EXPECT_EQ(day.customersGoal, 10);
    EXPECT_EQ(day.customersTotal, 15);
    EXPECT_EQ(day.customersServed, 0);
    EXPECT_EQ(day.customersSpawned, 0);
    EXPECT_FALSE(day.replayActive);
    EXPECT_TRUE(day.replayList.empty());
    EXPECT_EQ(day.replayListCount, 0);

    day.blitzOrder = {9, 9};
    day.startBlitz(4);
    EXPECT_EQ(day.customersGoal, 4);
    EXPECT_EQ(day.customersTotal, 4);
    EXPECT_EQ(day.blitzOrder, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_FALSE(day.allServed());
    day.customersServed = 4;
    EXPECT_TRUE(day.allServed());
}

TEST(ShopDayTest, TheDayMixFollowsTheGamesBudgetAndKeepsItOutsideTheCalendar)
{
    ShopDay day;
    day.setDayMix(4, larder_shared::kLarderDay.foundBudget);
    EXPECT_EQ(day.foundBudget, 3);
    EXPECT_EQ(day.categoryQuota, (std::array<int32_t, 4>{4, 5, 8, 7}));
    day.setDayMix(4, larder_shared::kLarder2Day.foundBudget);
    EXPECT_EQ(day.foundBudget, 2);
    for (int32_t outside : {-1, 7}) {
        day.setDayMix(outside, larder_shared::kLarderDay.foundBudget);
        EXPECT_EQ(day.foundBudget, 2) << outside;
        EXPECT_EQ(day.categoryQuota, (std::array<int32_t, 4>{4, 5, 8, 7})) << outside;
    }
}

TEST(ShopDayTest, BlitzTextsThatCanNeverBeAskedLeaveTheGoalAndTheTotal)
{
    // Every copy of both texts is hidden: nothing can be asked for, and the
    // day's goal shrinks with them so that it can still end.
    larder_shared::fakes::FakeScene scene;
    scene.add(2);
    scene.add(1);
    for (auto& item : scene.items)
        for (auto& copy : item.copies)
            copy.shown = false;
    ShopDay day;
    day.startBlitz(2);
    const auto choice = day.chooseNext(
        scene, larder_shared::kLarderRequests, [](int32_t) { return 0; }, 0, false, 2);
    EXPECT_EQ(choice.name, -1);
    EXPECT_EQ(day.customersGoal, 0);
    EXPECT_EQ(day.customersTotal, 0);
    EXPECT_TRUE(day.allServed());

    // A normal day keeps its goal whatever it finds.
    ShopDay normal;
    normal.resetCustomers();
    normal.setDayMix(2, larder_shared::kLarderDay.foundBudget);
    scene.items[0].copies[0].shown = true;
    EXPECT_EQ(normal
                  .chooseNext(
                      scene, larder_shared::kLarderRequests, [](int32_t) { return 0; }, 2, false, 2)
                  .name,
              0);
    EXPECT_EQ(normal.customersGoal, 10);
    EXPECT_EQ(normal.customersTotal, 15);
}

TEST(ShopDayTest, TheRecordKeepsEachRequestOnceWhileThereIsRoom)
{
    std::array<int16_t, ShopDay::kDayCustomers> list;
    list.fill(-1);
    larder_shared::rememberRequest(list.data(), 4);
    larder_shared::rememberRequest(list.data(), 2);
    larder_shared::rememberRequest(list.data(), 4);
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list[2], -1);

    std::array<int16_t, ShopDay::kDayCustomers> full;
    full.fill(1);
    larder_shared::rememberRequest(full.data(), 3);
    EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](int16_t v) { return v == 1; }));
    larder_shared::rememberRequest(nullptr, 3);
}

TEST(ShopDayTest, AStoredDayOutsideTheCalendarCountsAsNever)
{
    struct Case {
        int16_t stored;
        int32_t lastDay;
        int32_t read;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{5, 5, 5}, Case{6, 5, 0}, Case{6, 6, 6}, Case{-3, 6, 0}})
        EXPECT_EQ(larder_shared::recordedDay(&c.stored, c.lastDay), c.read) << c.stored << " of " << c.lastDay;
    EXPECT_EQ(larder_shared::recordedDay(nullptr, 6), 0);

    const std::array<int32_t, 4> asked{0, 2, 0, 3};
    auto askedDay = [&asked](int32_t slot) { return asked[size_t(slot)]; };
    EXPECT_TRUE(larder_shared::dayPlayedBefore(3, 4, askedDay));
    EXPECT_FALSE(larder_shared::dayPlayedBefore(3, 3, askedDay));
    EXPECT_FALSE(larder_shared::dayPlayedBefore(1, 4, askedDay));
}

TEST(ItemShowingTest, DayOneHoldsBackTheLaterCategoriesAndPartlySoldItemsHideTheirSoldCopies)
{
    using Shown = std::vector<bool>;
    // Day 1 with a cap of two: the first two items of categories 3-4 hide
    // whole, sold or not; the third shows; categories 1-2 never hide.
    larder_shared::ItemShowing dayOne(1, 2);
    EXPECT_EQ(dayOne.copiesShown(3, {false, false}), (Shown{false, false}));
    EXPECT_EQ(dayOne.copiesShown(2, {false}), (Shown{true}));
    EXPECT_EQ(dayOne.copiesShown(4, {true}), (Shown{false}));
    EXPECT_EQ(dayOne.copiesShown(3, {false}), (Shown{true}));

    struct Case {
        int32_t day;
        Shown sold;
        Shown shown;
    };
    // Later days: only a partly sold item hides its sold copies; one sold
    // out shows again whole; blitz shows everything.
    for (const Case& c :
         {Case{3, {false, true, false}, {true, false, true}}, Case{3, {true, true}, {true, true}},
          Case{3, {false, false}, {true, true}}, Case{0, {true, false}, {true, true}}, Case{3, {}, {}}}) {
        larder_shared::ItemShowing later(c.day, 30);
        EXPECT_EQ(later.copiesShown(4, c.sold), c.shown) << "day " << c.day;
    }
    // No cap (the own shop of Larder): nothing is held back on day 1.
    larder_shared::ItemShowing uncapped(1, 0);
    EXPECT_EQ(uncapped.copiesShown(4, {false}), (Shown{true}));
}

TEST(DayHintsTest, TheStockIsTheRecordsBetweenNormalDaysAndTheDaysOwnInBlitz)
{
    larder_shared::DayHints hints;
    int16_t owned = 2;
    EXPECT_EQ(hints.changeHintStock(1, false, &owned), 3);
    EXPECT_EQ(owned, 3);
    // Never below zero.
    EXPECT_EQ(hints.changeHintStock(-5, false, &owned), 0);
    EXPECT_EQ(owned, 0);
    // The record holds at most what an int16 can.
    owned = 32767;
    EXPECT_EQ(hints.changeHintStock(1, false, &owned), 32768);
    EXPECT_EQ(owned, 32767);
    // Blitz keeps its own stock and leaves the record's alone.
    EXPECT_EQ(hints.changeHintStock(1, true, &owned), 1);
    EXPECT_EQ(hints.blitzHints, 1);
    EXPECT_EQ(owned, 32767);
    // Without a record a normal day holds none.
    EXPECT_EQ(hints.changeHintStock(1, false, nullptr), 1);
    EXPECT_EQ(hints.changeHintStock(0, false, nullptr), 0);

    hints.hintsInScene = 1;
    hints.hintsUsed = hints.autoHints = 2;
    hints.hintCollected();
    hints.hintCollected();
    EXPECT_EQ(hints.hintsInScene, 0);
    EXPECT_EQ(hints.hintsFound, 2);
    hints.resetHintCounts();
    EXPECT_EQ(hints.hintsUsed + hints.autoHints + hints.hintsFound, 0);
}

} // namespace
