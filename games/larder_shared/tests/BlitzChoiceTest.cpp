// The blitz menu's rules: the look of a shop that cannot be played yet and
// the shop a "blitz_<n>" button names, refused outside the game's shops.
#include "games/larder_shared/rules/BlitzChoice.h"

#include <gtest/gtest.h>

namespace {

using larder_shared::BlitzChoice;

TEST(BlitzChoice, AReachedShopShowsItsOwnDisabledCellOnceTheStoryIsSeen)
{
    struct Case {
        bool story, open, finished;
        int32_t frame;
    };
    for (const Case& c : {Case{false, true, false, 3}, Case{true, true, false, 2}, Case{true, false, false, 3},
                          Case{true, true, true, 3}})
        EXPECT_EQ(BlitzChoice::disabledFrame(c.story, c.open, c.finished), c.frame) << c.story << c.open << c.finished;
}

TEST(BlitzChoice, OnlyAShopOfTheGameIsChosen)
{
    struct Case {
        const char* command;
        int32_t shop;
    };
    for (const Case& c : {Case{"blitz_1", 1}, Case{"blitz_12", 12}, Case{"blitz_7x", 7}, Case{"blitz_0", 0},
                          Case{"blitz_13", 0}, Case{"blitz_-2", 0}, Case{"blitz_", 0}, Case{"blitz_99999999999", 0},
                          Case{"BlitzMainMenu_btn", 0}, Case{"Blitz_3", 0}})
        EXPECT_EQ(BlitzChoice::shopOf(c.command, 12, "test"), c.shop) << c.command;
}

} // namespace
