// What follows a shop day in each threaded game, and how the profile
// dialogs' commands are told apart.
#include "games/larder_shared/rules/ScreenFlow.h"

#include <gtest/gtest.h>

namespace {

using larder_shared::ScreenFlow;
using NextScreen = ScreenFlow::Next;

// Day 0 is a blitz visit and never advances the calendar; the other days here always do, whatever
// screen follows. The flag keep changes only the next screen, and each game answers it
// differently.
TEST(ScreenFlow, AShopDayEndsOnTheScreenEachGameShowsNext)
{
    // The two games set opposite flags, and the cases hold these rules by reference, so both must
    // be declared before the table and live as long as it does.
    const ScreenFlow::DayEndRules larder2{true, false};
    const ScreenFlow::DayEndRules larder{false, true};
    struct Case {
        const char* game;
        const ScreenFlow::DayEndRules& rules;
        int32_t shop, day, best;
        bool keep;
        bool advance;
        NextScreen next;
    };
    const Case cases[] = {
        {"Larder2", larder2, 3, 0, 0, false, false, NextScreen::bestTimes},
        {"Larder2", larder2, 3, 0, 0, true, false, NextScreen::blitzMenu},
        {"Larder", larder, 3, 0, 0, false, false, NextScreen::blitzMenu},
        {"Larder", larder, 3, 0, 0, true, false, NextScreen::stay},
        {"Larder2", larder2, 4, 2, 12, false, true, NextScreen::calendar},
        {"Larder", larder, 4, 2, 3, true, true, NextScreen::stay},
        // The last day: won with 10, not with 9.
        {"Larder2", larder2, 12, 5, 10, false, true, NextScreen::gameWon},
        {"Larder2", larder2, 12, 5, 10, true, true, NextScreen::stay},
        {"Larder", larder, 12, 5, 10, true, true, NextScreen::gameWon},
        {"Larder", larder, 12, 5, 9, false, true, NextScreen::calendar},
        {"Larder", larder, 12, 4, 15, false, true, NextScreen::calendar},
    };
    // Winning takes shop 12, day 5 and a best of at least 10 together: a best of 15 on day 4 still
    // leads to the calendar. On the won day keep holds Larder2 where it is, while Larder goes on
    // to gameWon.
    for (const Case& c : cases) {
        const ScreenFlow::DayEnd end = ScreenFlow::afterDay(c.rules, c.shop, c.day, c.best, c.keep);
        EXPECT_EQ(end.advance, c.advance) << c.game << " shop " << c.shop << " day " << c.day << " keep " << c.keep;
        EXPECT_EQ(end.next, c.next) << c.game << " shop " << c.shop << " day " << c.day << " keep " << c.keep;
    }
}

// The commands do not share one rule for letter case. "BChangeProfile" is refused even with
// exactChosen false, while "ADDNEWPROFILE" is accepted in capitals. A change that makes all of
// them exact, or none, breaks a row here.
TEST(ScreenFlow, ProfileCommandsMatchAsTheGameAsks)
{
    using larder_shared::ProfileCommand;
    struct Case {
        const char* command;
        bool exactChosen;
        ProfileCommand expected;
    };
    // exactChosen decides only whether "ProfileChosen3" counts as chosen. That command is matched
    // by its start, since the profile's name follows it.
    const Case cases[] = {
        {"bchangeprofile", false, ProfileCommand::change},       {"BChangeProfile", false, ProfileCommand::none},
        {"ADDNEWPROFILE", false, ProfileCommand::addNew},        {"addfirstprofile", true, ProfileCommand::addFirst},
        {"bSubmitProfile", false, ProfileCommand::submit},       {"profilechosen3", false, ProfileCommand::chosen},
        {"ProfileChosen3", false, ProfileCommand::chosen},       {"ProfileChosen3", true, ProfileCommand::none},
        {"bcanceladdprofile", false, ProfileCommand::cancelAdd}, {"profilecancel", false, ProfileCommand::cancel},
        {"bnosubmit", false, ProfileCommand::noSubmit},          {"menu_button", false, ProfileCommand::none},
    };
    for (const Case& c : cases) {
        const lang::String command(c.command);
        EXPECT_EQ(larder_shared::profileCommandOf(larder_shared::CommandMatcher(command), c.exactChosen), c.expected)
            << c.command << " " << c.exactChosen;
    }
}

} // namespace
