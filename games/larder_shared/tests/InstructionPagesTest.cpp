// The instructions' pages: turning stops at either end.
#include "games/larder_shared/rules/InstructionPages.h"

#include <gtest/gtest.h>

namespace {

TEST(InstructionPages, TurnsStopAtTheFirstAndLastPage)
{
    larder_shared::InstructionPages pages;
    pages.open(3);
    EXPECT_FALSE(pages.canTurn(false));
    EXPECT_EQ(pages.turn(false), 0);
    EXPECT_EQ(pages.turn(true), 2);
    EXPECT_EQ(pages.turn(true), 3);
    EXPECT_EQ(pages.turn(true), 0);
    EXPECT_EQ(pages.page, 3);
    EXPECT_EQ(pages.turn(false), 2);

    // A single page, or none, turns nowhere.
    for (int32_t count : {0, 1}) {
        pages.open(count);
        EXPECT_FALSE(pages.canTurn(true)) << count;
        EXPECT_FALSE(pages.canTurn(false)) << count;
    }
}

} // namespace
