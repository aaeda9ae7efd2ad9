/*
 * Runs a table of command strings through ShopEntry::parse and compares the shop and day it
 * returns, or its refusal.
 */
#include "games/larder/ShopEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(LarderShopEntry, ShopDaysUpgradesAndBlitzGamesInRangeOnly)
{
    struct Case {
        const char* command;
        bool entered;
        int32_t shop, day;
    };
    // The rows sit on both sides of each limit: day 0 is taken for shop 7 but refused for 13, and
    // letter case does not matter. The zeros in refused rows are never compared.
    const Case cases[] = {
        {"EnterShop1_1", true, 1, 1},  {"entershop12_6", true, 12, 6}, {"EnterShop13_2", true, 13, 2},
        {"EnterShop7_0", true, 7, 0},  {"EnterShop13_0", false, 0, 0}, {"EnterShop14_1", false, 0, 0},
        {"EnterShop0_1", false, 0, 0}, {"EnterShop3_7", false, 0, 0},  {"EnterShop", false, 0, 0},
        {"MMCalendar", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto entry = larder::ShopEntry::parse(c.command);
        ASSERT_EQ(entry.has_value(), c.entered) << c.command;
        if (entry) {
            EXPECT_EQ(entry->shop, c.shop) << c.command;
            EXPECT_EQ(entry->day, c.day) << c.command;
        }
    }
}

} // namespace
