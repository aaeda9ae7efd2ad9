// Larder's calendar plan of 138 data numbers and the record's advance after
// a shop day.
#include "games/larder/CalendarProgress.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder_shared/rules/CalendarPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using larder_shared::CalendarPlan;

// Shops 1-11 one after another with the upgrades screen after every fifth
// slot, shop 7 at page 7 slot 2, and shop 12's five days ending page 11.
std::vector<int32_t> layout()
{
    std::vector<int32_t> n(28, 0);
    for (int32_t i = 0; i < 7; ++i) {
        n[2 * i] = 100 * i;
        n[2 * i + 1] = 50;
    }
    std::vector<int32_t> shops(7, 0); // row 0 is never shown
    int32_t shop = 1, day = 0;
    for (int32_t at = 0; at < 77; ++at) {
        if (at >= 72) { // page 11 slots 2-6: shop 12, days 1-5
            shops.push_back(12);
        } else if (at == 44) { // page 7 slot 2
            shops.push_back(7);
        } else if (at % 6 == 5) {
            shops.push_back(13);
        } else {
            shops.push_back(shop);
            if (++day == 6)
                shop = std::min(shop + 1, 11), day = 0;
        }
    }
    n.insert(n.end(), shops.begin(), shops.end());
    for (int32_t s = 1; s <= 13; ++s) {
        n.push_back(s < 12 ? s : 11);
        n.push_back(0);
    }
    return n;
}

TEST(LarderCalendarPlan, ReadsItsNumbersAndRefusesWhatLiesOutside)
{
    std::vector<int32_t> n = layout();
    ASSERT_EQ(n.size(), 138u);
    CalendarPlan plan(13);
    EXPECT_EQ(plan.dataNumbers(), 138);
    EXPECT_FALSE(plan.read(n.data(), 137, "Larder"));
    ASSERT_TRUE(plan.read(n.data(), int32_t(n.size()), "Larder"));
    EXPECT_EQ(plan.shopAt(1, 0), 1);
    EXPECT_EQ(plan.shopAt(11, 6), 12);
    EXPECT_EQ(plan.shopAt(7, 2), 7);
    EXPECT_EQ(plan.shopAt(12, 0), 0);
    EXPECT_EQ(plan.slotX[3], 300);

    n[28 + 7 + 1] = 14; // no shop 14 in Larder
    n[28 + 84 + 2 * 4] = 12; // shop 5 opens on a page that does not exist
    ASSERT_TRUE(plan.read(n.data(), int32_t(n.size()), "Larder"));
    EXPECT_EQ(plan.shopAt(1, 1), 0);
    EXPECT_GT(plan.openingPosition(5), CalendarPlan::position(11, 6));
    EXPECT_EQ(plan.openingPosition(2), CalendarPlan::position(2, 0));
}

TEST(LarderCalendarPlan, TheReachedDayMovesOnOnlyWhenWon)
{
    const std::vector<int32_t> n = layout();
    CalendarPlan plan(13);
    ASSERT_TRUE(plan.read(n.data(), int32_t(n.size()), "Larder"));
    larder::ProgressRecord record;

    // 9 served: no move.
    record.bestServed[0][0] = 9;
    larder::advanceCalendar(record, plan, 1, 0, 1, 1);
    EXPECT_EQ(record.slotReached, 0);
    record.bestServed[0][0] = 10;
    larder::advanceCalendar(record, plan, 1, 0, 1, 1);
    EXPECT_EQ(record.slotReached, 1);
    // A day other than the one reached moves nothing.
    larder::advanceCalendar(record, plan, 1, 0, 1, 1);
    EXPECT_EQ(record.slotReached, 1);

    // The upgrades screen is always won.
    record.pageReached = 1;
    record.slotReached = 5;
    larder::advanceCalendar(record, plan, 1, 5, larder::kUpgradesShop, 1);
    EXPECT_EQ(record.slotReached, 6);

    // The last day: shop 12 finished, the reached position stays.
    record.pageReached = 11;
    record.slotReached = 6;
    ASSERT_EQ(plan.dayNumber(11, 6), 5);
    record.bestServed[11][4] = 10;
    larder::advanceCalendar(record, plan, 11, 6, 12, 5);
    EXPECT_EQ(record.shopFinished[11], 1);
    EXPECT_EQ(record.pageReached, 11);
    EXPECT_EQ(record.slotReached, 6);
}

} // namespace
