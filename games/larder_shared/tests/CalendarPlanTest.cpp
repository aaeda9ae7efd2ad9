// The calendar plan on Larder's 138 data numbers, and its rules over a
// player's standing: days reached and due, the button plan, stars and the
// advance after a shop day.
#include "games/larder_shared/rules/CalendarPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using larder_shared::CalendarPlan;

// The calendar's part of a record, laid out as Larder's: twelve open
// flags, so the upgrades screen (13) is always open.
struct Record {
    static constexpr int kDays = 6;
    int16_t pageReached = 1;
    int16_t slotReached = 0;
    int16_t bestServed[12][kDays] = {};
    uint8_t shopOpen[12] = {1};
    uint8_t shopFinished[12] = {};
};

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
    Record record;
    const larder_shared::CalendarStanding s = larder_shared::calendarStandingOf(record);

    // 9 served: no move.
    record.bestServed[0][0] = 9;
    plan.advance(s, 1, 0, 1, 1);
    EXPECT_EQ(record.slotReached, 0);
    record.bestServed[0][0] = 10;
    plan.advance(s, 1, 0, 1, 1);
    EXPECT_EQ(record.slotReached, 1);
    // A day other than the one reached moves nothing.
    plan.advance(s, 1, 0, 1, 1);
    EXPECT_EQ(record.slotReached, 1);

    // The upgrades screen is always won.
    record.pageReached = 1;
    record.slotReached = 5;
    plan.advance(s, 1, 5, CalendarPlan::kUpgradesShop, 1);
    EXPECT_EQ(record.slotReached, 6);

    // The last day: shop 12 finished, the reached position stays.
    record.pageReached = 11;
    record.slotReached = 6;
    ASSERT_EQ(plan.dayNumber(11, 6), 5);
    record.bestServed[11][4] = 10;
    plan.advance(s, 11, 6, 12, 5);
    EXPECT_EQ(record.shopFinished[11], 1);
    EXPECT_EQ(record.pageReached, 11);
    EXPECT_EQ(record.slotReached, 6);
}

TEST(LarderCalendarPlan, TheStandingChoosesButtonsStarsAndTheShopToAnnounce)
{
    const std::vector<int32_t> n = layout();
    CalendarPlan plan(13);
    ASSERT_TRUE(plan.read(n.data(), int32_t(n.size()), "Larder"));
    Record record;
    const larder_shared::CalendarStanding s = larder_shared::calendarStandingOf(record);
    record.pageReached = 2;
    record.slotReached = 1;

    struct Case {
        int32_t page, slot;
        int16_t served;
        const char* button;
        int32_t star;
    };
    const Case cases[] = {
        {1, 0, 9, "replaybtn", -1},   {1, 0, 10, "replaybtn", 0},   {1, 0, 13, "replaybtn", 1},
        {1, 0, 15, "replaybtn", 2},   {2, 1, 12, "play_button", 0}, {2, 2, 15, "replaybtn", -1},
        {1, 5, 15, "upgradebtn", -1},
    };
    for (const Case& c : cases) {
        const int32_t shop = plan.shopAt(c.page, c.slot);
        if (shop < CalendarPlan::kUpgradesShop)
            record.bestServed[shop - 1][plan.dayNumber(c.page, c.slot) - 1] = c.served;
        EXPECT_STREQ(plan.dayButton(s, c.page, c.slot), c.button) << c.page << "/" << c.slot;
        EXPECT_EQ(plan.starFrame(s, c.page, c.slot), c.star) << c.page << "/" << c.slot << " " << c.served;
    }
    // The upgrades screen needs no open flag; a closed shop shows no button.
    EXPECT_TRUE(plan.showsButton(s, CalendarPlan::kUpgradesShop));
    EXPECT_FALSE(plan.showsButton(s, 2));

    // Shop 2 opens at page 2 slot 0: due while the marker stands before it
    // and the day reached is past it, announced until its flag is set.
    EXPECT_EQ(plan.dueShop(s, 1, 0), 2);
    EXPECT_EQ(plan.dueShop(s, 2, 1), -1);
    record.shopOpen[1] = 1;
    EXPECT_EQ(plan.dueShop(s, 1, 0), -1);
    EXPECT_TRUE(plan.showsButton(s, 2));
}

TEST(LarderCalendarPlan, AScreenPastThePlayedShopsMovesOnAndFinishesNothing)
{
    // Larder2's shop 14 (shop 12 in upgrade mode) on the last page.
    std::vector<int32_t> n(28 + 7, 0);
    for (int32_t at = 0; at < 77; ++at)
        n.push_back(at == 70 ? 14 : at == 71 ? 12 : 0);
    for (int32_t s = 1; s <= 14; ++s) {
        n.push_back(1);
        n.push_back(0);
    }
    CalendarPlan plan(14);
    ASSERT_TRUE(plan.read(n.data(), int32_t(n.size()), "Larder2"));
    Record record;
    record.pageReached = 11;
    record.slotReached = 0;
    const larder_shared::CalendarStanding s = larder_shared::calendarStandingOf(record);
    EXPECT_TRUE(plan.advance(s, 11, 0, 14, 1));
    EXPECT_EQ(record.slotReached, 1);
    for (uint8_t finished : record.shopFinished)
        EXPECT_EQ(finished, 0);
}

} // namespace
