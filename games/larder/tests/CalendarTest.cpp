/*
 * Checks which button the calendar offers once the record's position and served count are set.
 * Each case makes a new calendar, reads the plan before asking it for a day number, then hands
 * over the record and compares the button's name.
 */
#include "games/larder/Calendar.h"
#include "games/larder/ProgressRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A plan holding only its last slot (page 11, slot 6): shop 12's day 1.
std::vector<int32_t> planNumbers()
{
    // Twelve rows of seven, so back() is index 28 + 11 * 7 + 6 = 111: page 11, slot 6. It must be
    // set before the pairs below are appended.
    std::vector<int32_t> numbers(28 + 12 * 7, 0);
    numbers.back() = 12;
    for (int32_t shop = 1; shop <= 13; ++shop) {
        numbers.push_back(1);
        numbers.push_back(0);
    }
    return numbers;
}

TEST(LarderCalendar, TheLastDayOnceWonOffersOnlyTheReplay)
{
    struct Case {
        int16_t page, slot, served;
        const char* button;
    };
    const Case cases[] = {
        {11, 6, 10, "replaybtn"},
        {11, 6, 9, "play_button"},
        {11, 5, 10, "play_button"},
        {10, 6, 10, "play_button"},
    };
    for (const Case& c : cases) {
        auto* calendar = new larder::Calendar;
        const std::vector<int32_t> numbers = planNumbers();
        ASSERT_TRUE(calendar->plan.read(numbers.data(), int32_t(numbers.size()), "test"));
        const int32_t day = calendar->plan.dayNumber(11, 6);
        larder::ProgressRecord record;
        record.pageReached = c.page;
        record.slotReached = c.slot;
        // Rows and days count from 0 here, so shop 12 is row 11 and day 1 is column 0.
        record.bestServed[11][day - 1] = c.served;
        calendar->setRecord(&record);
        EXPECT_STREQ(calendar->reachedDayButton(), c.button) << c.page << "/" << c.slot << " " << c.served;
        calendar->release();
    }
}

} // namespace
