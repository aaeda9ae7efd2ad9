// The profile list's rules on seven names: the rows, the selection, the
// arrows with their repeat, and what the buttons ask for.
#include "games/larder_shared/rules/ProfileRows.h"

#include <gtest/gtest.h>

namespace {

using larder_shared::ProfileRows;

// Makes the names P0, P1 and so on, so a name's number is its index in the whole list, which tells
// it apart from its row on the screen once the list is scrolled.
std::vector<lang::String> names(int32_t count)
{
    std::vector<lang::String> list;
    for (int32_t i = 0; i < count; ++i)
        list.push_back(lang::String("P") + i);
    return list;
}

TEST(ProfileRows, TheRowsStayInRangeAndTheFirstNameIsSelectedWhenNoneIs)
{
    ProfileRows rows;
    // A first row far past the end, as a longer list could leave behind. Five rows show at once,
    // so with seven names it is pulled back to 7 - 5 = 2 and the rows show P2 to P6.
    rows.firstRow = 9;
    rows.setNames(names(7));
    EXPECT_EQ(rows.firstRow, 2);
    EXPECT_STREQ(rows.selectedName.c_str(), "P0");
    EXPECT_FALSE(rows.isSelected(0)); // P0 is scrolled away
    EXPECT_STREQ(rows.nameAt(4)->c_str(), "P6");
    EXPECT_EQ(rows.nameAt(5), nullptr);
    EXPECT_FALSE(rows.canScroll(false));
    EXPECT_TRUE(rows.canScroll(true));

    // With fewer names than rows the first row falls back to 0, not to 2 - 5 = -3.
    rows.setNames(names(2));
    EXPECT_EQ(rows.firstRow, 0);
    EXPECT_EQ(rows.nameAt(2), nullptr);
    EXPECT_FALSE(rows.canScroll(true));

    // A row beyond the names selects nothing, but is the list's own press.
    const ProfileRows::Press empty = rows.press("bprofilename4");
    EXPECT_EQ(empty.effect, ProfileRows::Effect::none);
    EXPECT_TRUE(empty.taken);
    // The buttons count from 1 and the rows from 0: "bprofilename2" is row 1, which holds P1 while
    // the list is unscrolled.
    EXPECT_EQ(rows.press("bprofilename2").effect, ProfileRows::Effect::redraw);
    EXPECT_STREQ(rows.selectedName.c_str(), "P1");
    EXPECT_TRUE(rows.isSelected(1));
}

TEST(ProfileRows, AHeldArrowRepeatsAfterItsDelayUntilTheEnd)
{
    ProfileRows rows;
    rows.setNames(names(7));
    // The press itself scrolls by one row at once; step() handles only the repeats while the arrow
    // is held.
    EXPECT_EQ(rows.press("bsdown").effect, ProfileRows::Effect::redraw);
    EXPECT_EQ(rows.firstRow, 1);
    // The first kRepeatDelay steps only run the delay down, and the step after them scrolls. Row 2
    // is the last first row for seven names, so the next step has nothing to move and returns
    // false.
    for (int32_t i = 0; i < ProfileRows::kRepeatDelay; ++i)
        EXPECT_FALSE(rows.step());
    EXPECT_TRUE(rows.step());
    EXPECT_EQ(rows.firstRow, 2);
    EXPECT_FALSE(rows.step()); // the end of the list
    rows.release();
    EXPECT_EQ(rows.press("bsup").effect, ProfileRows::Effect::redraw);
    // Once released, the arrow must not repeat: the step below leaves the first row at 1, where
    // the single press on "bsup" put it.
    rows.release();
    EXPECT_FALSE(rows.step());
    EXPECT_EQ(rows.firstRow, 1);
}

TEST(ProfileRows, TheButtonsAskForTheirCommands)
{
    struct Case {
        int32_t profiles;
        const char* button;
        ProfileRows::Effect effect;
        const char* command;
    };
    // Accept and cancel both send "profilechosen" followed by the selected name, which is P0
    // because setNames selects the first. With no profiles accept does nothing, and "new" asks for
    // a first profile instead of a further one.
    const Case cases[] = {
        {2, "accept", ProfileRows::Effect::fadeOut, "profilechosenP0"},
        {2, "profilecancel", ProfileRows::Effect::fadeOut, "profilechosenP0"},
        {0, "accept", ProfileRows::Effect::none, ""},
        {2, "new", ProfileRows::Effect::none, "addnewprofile"},
        {0, "new", ProfileRows::Effect::none, "addfirstprofile"},
        {2, "delete", ProfileRows::Effect::showConfirm, ""},
        {2, "cancelDelete", ProfileRows::Effect::hideConfirm, ""},
        {2, "deleteProfile", ProfileRows::Effect::deleteSelected, ""},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so that no selection or held button carries over from the
        // case before.
        ProfileRows rows;
        rows.setNames(names(c.profiles));
        const ProfileRows::Press p = rows.press(c.button);
        EXPECT_EQ(p.effect, c.effect) << c.button << " " << c.profiles;
        EXPECT_STREQ(p.command.c_str(), c.command) << c.button << " " << c.profiles;
    }

    // After a delete the first name left is selected, or a first profile
    // is asked for.
    ProfileRows rows;
    rows.setNames(names(2));
    // deleted() takes the names that are left and returns the command to send next. An empty
    // command means that a profile remains and is now selected; with none left the selection is
    // cleared too.
    EXPECT_TRUE(rows.deleted(names(1)).isEmpty());
    EXPECT_STREQ(rows.selectedName.c_str(), "P0");
    EXPECT_STREQ(rows.deleted({}).c_str(), "addfirstprofile");
    EXPECT_FALSE(rows.hasSelection());
}

} // namespace
